#pragma once
// One of ten dishes: it bursts out of a killed enemy, turns as it falls and
// bounces, and feeds the player who takes it (every 50 food buy a missile).
#include "game/enemies/pickups/Collectible.h"

#include <cstdint>

class CollectibleFood : public Collectible {
    OVX_DECLARE_CLASS();

public:
    static constexpr int NUM_TYPES = 10;
    static constexpr int UNSET = 10;
    static constexpr int SUPER_SIZE_BONUS = 8;

    CollectibleFood();

    static bool isType(int t) { return t >= 0 && t < NUM_TYPES; }
    // The food and the points of a dish.
    static int foodValueOf(int t);
    static int pointsOf(int t);

    void tick(double time, double dt) override;
    // Collectible's part, the type, velocity x and y.
    void netReplicate(Packet& packet) override;
    // Food value, points and sprite from the type. An unknown type is fatal
    // for the machine's own dish.
    void netPostReplicate() override;
    void collect(CollisionShape* shape) override;
    void spawnPickup(const Vector3& position, int type, OvxBase* player) override;

    // Every machine: type, place, drift; its food value counts in foodSpawned.
    void spawn(int newType, const Vector3& at);
    virtual void local_spawn(int newType, const Vector3& at);
    void syncMotion(const Vector3& at, const Vector3& newVelocity);
    void local_syncMotion(const Vector3& at, const Vector3& newVelocity);

    Vector3 acceleration{0.0f, -256.0f, 0.0f};
    int32_t foodValue = 0;
    int32_t type = UNSET;
    Vector3 velocity;
    float spin = 0.0f;  // radians per second; a look of each machine
    float angle = 0.0f; // radians
};
