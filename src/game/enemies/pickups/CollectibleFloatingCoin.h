#pragma once
// A coin released with a velocity of its own (egg shells, feathers, chunks):
// it drifts in a straight line with a slow spin and goes after a minute or
// once it has left the screen. Types 1 to 3 are the dropped coin's 0 to 2.
#include "game/enemies/pickups/Collectible.h"

#include <cstdint>

class Texture;

class CollectibleFloatingCoin : public Collectible {
    OVX_DECLARE_CLASS();

public:
    static constexpr int UNSET = 4;
    static constexpr double LIFETIME = 60.0; // seconds
    static constexpr float SPIN = 2.0f;      // radians per second

    CollectibleFloatingCoin();

    static bool isType(int t) { return t >= 1 && t <= 3; }

    void tick(double time, double dt) override;
    // Collectible's part, the type, velocity x and y; the lifetime and the
    // spin stay with each machine.
    void netReplicate(Packet& packet) override;
    void netPostReplicate() override;
    void collect(CollisionShape* shape) override;
    // At rest where it is put: releasers with a velocity call spawn.
    void spawnPickup(const Vector3& position, int type, OvxBase* player) override;

    // Sender; a type outside 1 to 3 is fatal ("Unknown type.").
    void spawn(int newType, const Vector3& at, const Vector3& newVelocity);
    virtual void local_spawn(int newType, const Vector3& at, const Vector3& newVelocity);

    int32_t type = UNSET;
    Texture* sequence = nullptr;
    float animationPhase = 0.0f;
    Vector3 velocity;
    double lifetime = LIFETIME;
};
