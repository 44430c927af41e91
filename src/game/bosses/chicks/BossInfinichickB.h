#pragma once
// The small infinite chick a splitting super chick releases in pairs: once
// the group's exit path is done it fires three times 0.5 s apart (four
// random bolts each), wanders, and again, for ever.
#include "game/bosses/chicks/BossInfinichick.h"
#include "game/objects/SplitSpawnEntry.h"

class BossInfinichickB : public BossInfinichick, public SplitSpawnEntry {
    OVX_DECLARE_CLASS();

public:
    enum : int32_t { STATE_START = 0, STATE_WANDER = 1, STATE_ATTACK = 2 };
    static constexpr int ATTACKS_PER_ROUND = 3;
    static constexpr int BOLTS = 4;

    BossInfinichickB();

    void tick(double time, double dt) override;
    // The body's part, state (varint), time in state (16-bit float),
    // attackCounter (varint).
    void netReplicate(Packet& packet) override;
    void local_onStateChange() override;
    // Four bolts at shared random angles.
    void local_attack(const Vector3& at, int kind) override;
    void initSplitSpawn(int colourIndex) override;

    int32_t attackCounter = 0;

private:
};
