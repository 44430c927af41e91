#pragma once
// The campaign's first boss: a super chick that drops in from above, then
// wanders and attacks by where the wander ended: above the middle line a
// warned ring beam straight down (one time in three) or a rain of seven
// eggs, at or below it a shiver and three random bolts. The server decides
// the cycle (its choice from the private generator); the attacks reach
// every machine as calls carrying the position as 16-bit floats.
#include "game/bosses/chicks/BossSuperchick.h"

class BossSuperchickA : public BossSuperchick {
    OVX_DECLARE_CLASS();

public:
    enum : int32_t {
        STATE_REARM = 0,
        STATE_ENTRANCE = 1,
        STATE_WANDER = 2,
        STATE_WARNING = 3,
        STATE_BEAM = 4,
        STATE_SHIVER = 5,
        STATE_BOLTS = 6,
        STATE_EGGS = 7,
    };
    enum : int {
        ATTACK_WARNING = 0,
        ATTACK_BEAM = 1,
        ATTACK_SHIVER = 2,
        ATTACK_BOLT = 3,
        ATTACK_EGG = 4,
    };
    static constexpr int NUM_BOLTS = 3;
    static constexpr int NUM_EGGS = 7;

    BossSuperchickA();

    // The body's tick; on the server, a finished entrance or wander moves
    // the cycle on.
    void tick(double time, double dt) override;
    // The body's part, state (varint), time in state (16-bit float),
    // attackCounter (varint); values outside their ranges fail the copy.
    void netReplicate(Packet& packet) override;
    void local_onStateChange() override;
    // The entrance from three half heights above.
    void local_init() override;
    void local_attack(const Vector3& at, int kind) override;

    // The state after a wander ending at height y; `draw` is the private
    // generator's next step (its upper half modulo 3; 0 gives the beam).
    static int32_t afterWander(float y, uint32_t draw);

    int32_t attackCounter = 0;

private:
};
