#pragma once
// An atom that raises the power of the current weapon by one. It sinks
// slowly and goes below the screen. The controller's top-up reserves atoms
// for one player: only that player's ships take them, they show the
// player's colour and count in no statistic.
#include "engine/present/Renderable.h"
#include "game/enemies/pickups/Collectible.h"

class Texture;

class CollectiblePowerup : public Collectible {
    OVX_DECLARE_CLASS();

public:
    static constexpr int MAX_POWER_BONUS = 3;
    static constexpr int FIREPOWER_BONUS = 5;
    static constexpr int MAX_POWER_BEFORE = 19; // the power at which an atom gives "Max power!"

    CollectiblePowerup();

    void tick(double time, double dt) override;
    // The halo when reserved, then the atom.
    void render() override;
    // The sheet its frames come from beside the skin, and the halo's.
    void appendTextures(std::vector<Texture*>& out) override;
    // Collectible's part, velocity x and y.
    void netReplicate(Packet& packet) override;
    void collect(CollisionShape* shape) override;
    void spawnPickup(const Vector3& position, int type, OvxBase* player) override;

    // `player` (null or a player) is the one it is reserved for.
    void spawn(const Vector3& at, OvxBase* player);
    virtual void local_spawn(const Vector3& at, OvxBase* player);

    Texture* sequence = nullptr;
    float animationPhase = 0.0f;
    Renderable halo;
    Vector3 velocity;
};
