#pragma once
// A coin that bursts out of a killed enemy, falls and bounces on the floor
// of the play field until it stops, worth 100, 1000 or 10000 (types 0 to 2).
#include "game/enemies/pickups/Collectible.h"

#include <cstdint>

class Texture;

class CollectibleCoin : public Collectible {
    OVX_DECLARE_CLASS();

public:
    static constexpr int NUM_TYPES = 3;
    static constexpr int UNSET = 3;
    static constexpr uint32_t COLOUR = 0xfffad156u;

    CollectibleCoin();

    static bool isType(int t) { return t >= 0 && t < NUM_TYPES; }

    void tick(double time, double dt) override;
    // Collectible's part, the type (varint), velocity x and y (16-bit
    // floats). A type outside the table fails the packet.
    void netReplicate(Packet& packet) override;
    // Points, scale and colour from the type. An unknown type is fatal
    // ("Unknown type.") for the machine's own coin; a client whose spawn
    // was refused logs it and shows the bare coin.
    void netPostReplicate() override;
    void collect(CollisionShape* shape) override;
    void spawnPickup(const Vector3& position, int type, OvxBase* player) override;

    // Senders; every machine runs the body. A type outside the table is
    // fatal here ("Unknown type.").
    void spawn(int newType, const Vector3& at);
    virtual void local_spawn(int newType, const Vector3& at);
    void syncMotion(const Vector3& at, const Vector3& newVelocity);
    void local_syncMotion(const Vector3& at, const Vector3& newVelocity);

    // What both coin kinds do when taken: the base collection, the coin
    // sound, the statistic.
    static void collectCoin(Collectible& coin, CollisionShape* shape);
    // Points and scale of a value class (0 small, 1 medium, 2 large) onto
    // the coin, with the coin colour.
    static void applyValue(Collectible& coin, int valueClass);

    Vector3 acceleration{0.0f, -256.0f, 0.0f};
    int32_t type = UNSET;
    Texture* sequence = nullptr;
    float animationPhase = 0.0f;
    Vector3 velocity;
};
