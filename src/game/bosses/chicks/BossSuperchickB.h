#pragma once
// The first stage of the splitting boss: a super chick that drops in from
// two half heights above, then warns along four lines at right angles (a
// shared random turn) and sweeps a cross of four electricity arcs along
// them, wanders, and again. Its splitting group makes its successors.
#include "game/bosses/chicks/BossSuperchick.h"
#include "game/objects/SplitSpawnEntry.h"

class BossSuperchickB : public BossSuperchick, public SplitSpawnEntry {
    OVX_DECLARE_CLASS();

public:
    enum : int32_t {
        STATE_REARM = 0,
        STATE_ENTRANCE = 1,
        STATE_WARNING = 2,
        STATE_ARCS = 3,
        STATE_WANDER = 4,
    };
    enum : int { ATTACK_WARNING = -1, ATTACK_ARCS = 0 };
    static constexpr int NUM_ARCS = 4;

    BossSuperchickB();

    void tick(double time, double dt) override;
    // The body's part, state (varint), time in state (16-bit float),
    // arcAngle (16-bit float); values outside their ranges fail the copy.
    void netReplicate(Packet& packet) override;
    void local_onStateChange() override;
    void local_init() override;
    void local_attack(const Vector3& at, int kind) override;
    void initSplitSpawn(int colourIndex) override;

    float arcAngle = 0.0f; // radians, as the copy carries it

private:
};
