#pragma once
// The giant chick both chick-shaped bosses are built of: a body, a head whose
// face follows the last hit, two arms, two feet and a fan of fifteen crest
// feathers, drawn in the boss's frame. It bounces on the spot once every
// 2 s (two chicks made together out of step: the phase is a shared draw),
// squashes and flails when hit (clients only: the server's reaction stays
// 0, so its squash follows the bounce alone), and ends in the same feathery
// explosion, emptying the bullet layer on every machine. The two kinds give
// their looks and numbers through ChickBodyLooks.
#include "engine/present/Renderable.h"
#include "game/objects/Enemy.h"

#include <cstdint>

class Texture;

struct ChickBodyLooks {
    const wchar_t* body;
    const wchar_t* arm;
    const wchar_t* feet[2];
    const wchar_t* crest;
    const wchar_t* head;
    float bodySize; // uniform base scale
    uint32_t weakFlags;   // damage x 1.25
    uint32_t resistFlags; // damage x 0.85
    bool bArmsBend;       // else the arms turn
    float footTurn;       // of the limb pose
    bool bSqueaks;
    bool bFeathers; // on hits, and 20 at the death
    uint32_t ringColours[3];
    float pluckLow, pluckHigh; // pitch spread of the hit sound
};

class ChickBossBody : public Enemy {
    OVX_DECLARE_CLASS();

public:
    static constexpr int NUM_CREST = 15;
    static constexpr float BOUNCE_RATE = 0.5f; // bounces per second
    static constexpr float HIT_DECAY = 2.0f;   // reaction per second

    explicit ChickBossBody(const ChickBodyLooks& looks);
    ~ChickBossBody() override;

    // The path, the bounce and squash, the clients' limbs, head, crest and
    // squeaks, then Enemy's tick.
    void tick(double time, double dt) override;
    // Crest from the outside in, arms, head, body, feet, then Enemy's order.
    void render() override;
    void appendTextures(std::vector<Texture*>& out) override;
    // Enemy's part, then bouncePhase (16-bit float; a value outside [0, 1)
    // fails the copy).
    void netReplicate(Packet& packet) override;
    // The boss's transform, then every part in its frame.
    void update() override;
    // Health, rotation mode 2, the shared bounce phase, three circles.
    void local_init() override;
    void local_onHit(GameObject* source, const Vector3& position, bool bKilled) override;
    void local_onKilled(GameObject* killer) override;

    // The squash factor u of a reaction and a bounce cosine.
    static float squashFor(float hitReaction, float c);
    // The head frame for a reaction, of n frames.
    static int headFrameFor(float hitReaction, int n);
    // The turn of crest piece i for a bounce cosine.
    static float crestTurn(int i, float c);

    const ChickBodyLooks& looks;
    float bodySize = 1.0f;
    int32_t maxHealth = 0;
    Renderable bodyPart;
    Renderable armParts[2];
    Renderable footParts[2];
    Renderable crestParts[NUM_CREST];
    Renderable headPart;
    Texture* headSheet = nullptr;
    float hitReaction = 0.0f;
    float bouncePhase = 0.0f;
    double lastFeatherTime = 0.0; // the physical clock's seconds
    float limbPose = 0.0f;        // clients: the last pose H
    int headFrame = 0;

private:
    void placeParts();
    void poseLimbs(double time);
};
