#pragma once
// A wrapped box in the colours of the primary weapon it carries (types 0 to
// 9): it sinks slowly and goes below the screen; taken, it switches the
// player to its weapon or, on the weapon already flown, adds one power.
#include "engine/present/Renderable.h"
#include "game/enemies/pickups/Collectible.h"

#include <cstdint>

class Texture;

class CollectibleGift : public Collectible {
    OVX_DECLARE_CLASS();

public:
    static constexpr int NUM_TYPES = 10;
    static constexpr int UNSET = 10;
    static constexpr int MAX_POWER = 20;
    static constexpr int MAX_POWER_BONUS = 3;
    static constexpr int WEAPON_SWITCH_BONUS = 4;

    CollectibleGift();

    static bool isType(int t) { return t >= 0 && t < NUM_TYPES; }
    static uint32_t boxColourOf(int t);
    static uint32_t bowColourOf(int t);

    void tick(double time, double dt) override;
    // The box, then the bow over it.
    void render() override;
    // The sheet its frames come from beside the skin, and the bow's (its first frame picks the bow's picture).
    void appendTextures(std::vector<Texture*>& out) override;
    // Collectible's part, the type, velocity x and y.
    void netReplicate(Packet& packet) override;
    // The box's and the bow's colours; an unknown type is fatal for the
    // machine's own gift.
    void netPostReplicate() override;
    void collect(CollisionShape* shape) override;
    void spawnPickup(const Vector3& position, int type, OvxBase* player) override;

    void spawn(int newType, const Vector3& at);
    virtual void local_spawn(int newType, const Vector3& at);

    Texture* boxSequence = nullptr;
    Texture* bowSequence = nullptr;
    Renderable bow;
    float animationPhase = 0.0f;
    int32_t type = UNSET;
    Vector3 velocity;
};
