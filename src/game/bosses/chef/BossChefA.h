#pragma once
// The chef of the chef boss wave: 200000 health in ten stages, two arms and
// a twelve-state attack cycle that runs on every machine: wander, whirl the
// arms loading dishes for chosen players, a slow wander with paired loads,
// a shake, and a fan of ten dishes from the server's attack call.
#include "engine/core/ObjectRef.h"
#include "game/bosses/chef/BossChef.h"

class BossChefArm;

class BossChefA : public BossChef {
    OVX_DECLARE_CLASS();

public:
    enum : int32_t {
        STATE_WANDER = 1,
        STATE_RAISE = 2,
        STATE_WHIRL_LEFT = 3,
        STATE_WHIRL_RIGHT = 4,
        STATE_LAST_RIGHT = 5,
        STATE_ARMS_UP = 6,
        STATE_SLOW_WANDER = 7,
        STATE_WIND_UP = 8,
        STATE_PAIRED_LOAD = 9,
        STATE_ARMS_UP_AGAIN = 10,
        STATE_SHAKE = 11,
        STATE_FAN = 12,
        NUM_STATES = 13,
    };
    static constexpr int32_t HEALTH = 200000;
    static constexpr int NUM_REPEATS = 3;
    static constexpr int FAN_SIZE = 10;
    static constexpr float FAN_SPEED = 240.0f; // units per second

    BossChefA();

    // BossChef's part (the Enemy part and maxHealth), state (varint), time
    // in state (16-bit float), right and left arm, repeatCount (varint).
    // Out-of-range values or arms of another class fail the copy.
    void netReplicate(Packet& packet) override;
    void local_onStateChange() override;
    // Health, tilt, the start above the top edge, the arms raised, state 1.
    void local_init() override;
    // The fan of ten dishes from `at` across the lower half circle.
    void local_attack(const Vector3& at, int param) override;

    BossChefArm* getRightArm() const;
    BossChefArm* getLeftArm() const;

    ObjectRef rightArm{this};
    ObjectRef leftArm{this};
    int32_t repeatCount = 0;
    int32_t foodKindCount = 0;

private:
    // A shared draw of a dish kind and player for `arm`.
    void load(BossChefArm* arm);
    void swish();
};
