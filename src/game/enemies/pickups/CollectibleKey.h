#pragma once
// A rare glowing key worth 11111 points that falls and bounces like a coin;
// the machine of the player who takes it adds it to its profile's keys.
#include "game/enemies/pickups/Collectible.h"

#include <cstdint>
#include <memory>

class CoronaGlow;
class Texture;

class CollectibleKey : public Collectible {
    OVX_DECLARE_CLASS();

public:
    static constexpr int32_t POINTS = 11111;
    static constexpr int KEY_BONUS = 12;

    CollectibleKey();
    ~CollectibleKey() override;

    // The collection test, the glow's wobble, the frame animation (on every
    // role), the bouncing fall.
    void tick(double time, double dt) override;
    // The glow behind the key, then the key.
    void render() override;
    // The sheet its frames come from beside the skin (its first frame picks its picture), and the glow's.
    void appendTextures(std::vector<Texture*>& out) override;
    // Collectible's part, velocity x and y.
    void netReplicate(Packet& packet) override;
    void collect(CollisionShape* shape) override;
    void spawnPickup(const Vector3& position, int type, OvxBase* player) override;

    void spawn(const Vector3& at);
    virtual void local_spawn(const Vector3& at);
    void syncMotion(const Vector3& at, const Vector3& newVelocity);
    void local_syncMotion(const Vector3& at, const Vector3& newVelocity);

    Vector3 acceleration{0.0f, -256.0f, 0.0f};
    Texture* sequence = nullptr;
    Vector3 velocity;
    float animationPhase = 0.0f;
    // Made where the glow sprite is registered; never networked.
    std::unique_ptr<CoronaGlow> glow;
protected:
    // The key's points reach a player out of lives too (still no profile key).
    void creditPoints(PlayerInfo& player) override;
};
