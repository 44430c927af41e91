#pragma once
// The super missile: launched at the ship, it accelerates straight at the
// centre of the play field and blasts (SuperBlast) within 64 units of it.
// It never collides.
#include "game/objects/GameObject.h"
#include "game/objects/effects/ExhaustEmitter.h"

#include <memory>

class PlayerInfo;
class Texture;

class Missile : public GameObject {
    OVX_DECLARE_CLASS();

public:
    static constexpr float BLAST_RADIUS = 64.0f; // units from the centre

    Missile();
    ~Missile() override;

    // Every machine flies it (not in the frame it was launched); the server
    // blasts it near the centre; clients animate it and its exhaust.
    void tick(double time, double dt) override;
    // The exhaust, then the missile.
    void render() override;
    // GameObject's part, then the speed (16-bit float).
    void netReplicate(Packet& packet) override;
    void netPostReplicate() override;

    // Every machine: owner, place, heading at the centre, one super used.
    virtual void local_launch(PlayerInfo* owner, const Vector3& position);
    void local_detonate();

    // Remote senders: every machine runs the body (x and y as 16-bit
    // floats; z is 0).
    void launch(PlayerInfo* owner, const Vector3& position);
    void detonate();

    float acceleration = 150.0f; // units per second squared
    // Clients only (the server shows nothing), where the data set has its
    // puff picture.
    std::unique_ptr<ExhaustEmitter> exhaust;
    Texture* animation = nullptr; // "superMissile"; null without the data set
    float animationPhase = 0.0f;  // [0, 1)
    float speed = 25.0f;          // units per second
    int launchFrame = -1;         // the engine frame of the launch (not flown then)
};
