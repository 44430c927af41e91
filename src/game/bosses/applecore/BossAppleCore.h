#pragma once
// The apple core: an animated core that floats inside its ring of barriers
// and fires bursts of three bolts at a random player (the first 20 s after
// its timer starts, 0.25 s apart, 3 s between bursts). It has no damage
// stages; no single hit takes more than 5000 of its 50000. Killed while
// another member of its group still lives, it throws out three satellites.
#include "game/objects/Enemy.h"

class Texture;

class BossAppleCore : public Enemy {
    OVX_DECLARE_CLASS();

public:
    static constexpr int32_t HEALTH = 50000;
    static constexpr float BOLT_SPEED = 512.0f; // units per second, times the play-field scale
    static constexpr int NUM_SATELLITES = 3;

    BossAppleCore();

    // The flight program, the clients' frame animation, then Enemy's tick.
    void tick(double time, double dt) override;
    // Health, the play-field scale, one circle.
    void local_init() override;
    // The server aims a bolt at a random player's ship; every machine plays
    // the zap (heard on clients).
    void local_attack(const Vector3& at, int param) override;
    // Points and drops, the bullet layer emptied on every machine, the
    // server's satellites, the clients' explosion and this machine's jolt.
    void local_onKilled(GameObject* killer) override;

    // Whether a member of the core's group other than the core still lives
    // (one flagged dead in this frame does not). False outside a group.
    bool hasLivingGuard() const;
    // The angle of a bolt from `from` at `to`: 0 for no distance.
    static float aimAngle(const Vector3& from, const Vector3& to);

    Texture* coreSprite = nullptr;
    float animTime = 0.0f; // in the one-second cycle, [0, 1)

private:
};
