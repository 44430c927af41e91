#pragma once
// The empty saucer a shot-down UFO leaves: thrown off with the UFO's
// rotation and a push, it falls (256 units per second squared) spinning at
// 6 rad/s away from upright, trails smoke on the clients, can still be shot
// (bullets ricochet) and is removed by the server in the first frame it is
// no longer seen. It counts as an essential enemy.
#include "game/objects/Enemy.h"

class Texture;

class Saucer : public Enemy {
    OVX_DECLARE_CLASS();

public:
    static constexpr float GRAVITY = 256.0f; // units per second squared
    static constexpr float SPIN = 6.0f;      // radians per second
    static constexpr int HEALTH = 1337;

    Saucer();

    void tick(double time, double dt) override;
    // Enemy's part, then the velocity's x and y (16-bit floats; z reads 0).
    void netReplicate(Packet& packet) override;
    void local_onHit(GameObject* source, const Vector3& hitPosition, bool bKilled) override;
    void local_onKilled(GameObject* killer) override;

    // Sender: every machine runs local_construct with the numbers as the
    // message carries them (the server included).
    void construct(const Vector3& at, float newRotation, const Vector3& newVelocity);
    virtual void local_construct(const Vector3& at, float newRotation, const Vector3& newVelocity);

    double smokeTimer = 0.0;     // seconds since the last puff
    double smokeInterval = 0.05; // seconds
    Texture* saucerSheet = nullptr;
    float animPhase = 0.0f;
    Vector3 velocity;
};
