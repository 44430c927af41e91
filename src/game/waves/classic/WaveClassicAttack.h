#pragma once
// Wave 80, "Attack Formations": a block of eight columns and three rows
// sways with an invisible formation anchor; every column hangs from its own
// anchor, which swoops down to the field's bottom edge and back every 29 s,
// the first swoops in a fixed shuffled order 3 s apart. Each slot is a queue
// of three: a chick, then a chicken, then a metal shooter, one out at a time.
// The script draws nothing itself (each chicken's init draws two words).
#include "game/flow/Wave.h"

class WaveClassicAttack : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveClassicAttack();
    void local_createWave() override;

    static constexpr int COLUMNS = 8;
    static constexpr int ROWS = 3;
    // The column's turn in the first round of swoops, by column.
    static constexpr int TURN[COLUMNS] = {5, 2, 0, 4, 7, 3, 1, 6};
    static float columnX(int c);
    static float rowY(int r);
};
