#pragma once
// The chick boss: a giant chick of seven parts (two body layers, two bent
// wings, two feet, a head) that bobs 16 units once every 2 s, squashes and
// shivers when hit (clients only; the server's flash stays 0), loses
// feathers to hits and bursts in a cloud of them, emptying the bullet layer
// on every machine. Two chicks made together flap out of step: the phase is
// a shared draw. Its fighting kind is BossChickA.
#include "engine/present/Renderable.h"
#include "game/objects/Enemy.h"

class Texture;

class BossChick : public Enemy {
    OVX_DECLARE_CLASS();

public:
    static constexpr int MAX_HEALTH = 25000;
    static constexpr float FLAP_RATE = 0.5f;  // cycles per second
    static constexpr float HURT_DECAY = 2.0f; // flash per second
    static constexpr double FEATHER_GAP = 0.1; // physical seconds between hit feathers
    enum Part { BODY, BODY_TINTED, WING_0, WING_1, FOOT_0, FOOT_1, HEAD, NUM_PARTS };

    BossChick();
    ~BossChick() override;

    // The controller, the bob and squash, the clients' wings, feet, head and
    // flash, then Enemy's tick.
    void tick(double time, double dt) override;
    // Wings, head, both body layers, feet, then Enemy's order.
    void render() override;
    void appendTextures(std::vector<Texture*>& out) override;
    // Enemy's part, then phase (16-bit float; outside [0, 1) fails the copy).
    void netReplicate(Packet& packet) override;
    // The boss's transform, then every part in its frame.
    void update() override;
    // Health, the tilting rotation mode, the shared phase, three circles.
    void local_init() override;
    void local_onHit(GameObject* source, const Vector3& position, bool bKilled) override;
    void local_onKilled(GameObject* killer) override;

    // The stretch factor k of a flash and a flap cosine.
    static float squashFor(float hurtFlash, float c);
    // The wings' bend at `time` for a flap cosine and a flash.
    static float bendFor(float c, double time, float hurtFlash);

    float baseScale = 1.0f;
    Renderable parts[NUM_PARTS];
    Texture* headSprite = nullptr;
    float hurtFlash = 0.0f;
    double lastFeatherTime = 0.0; // physical seconds
    float phase = 0.0f;           // of the flap, [0, 1)
    int headFrame = 0;
    float wingBend = 0.0f; // clients: the last bend
    int featherBursts = 0; // clients: hit bursts so far

private:
    void placeParts();
    void poseLimbs(double time);
};
