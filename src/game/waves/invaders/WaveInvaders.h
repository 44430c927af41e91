#pragma once
// Waves 60, 63 and 66, "Retro Invaders": a block of 6 x 4 invaders marches
// a zigzag down the upper field for 125 s, then drops below the screen and
// is gone with whoever is left in it. From wave 63 on each invader also
// leaves the block in turn, dives off the bottom, comes back in at the top
// and flies home to its place, over and over (twice as fast in wave 66).
#include "game/flow/Wave.h"

class WaveInvaders : public Wave {
    OVX_DECLARE_CLASS();

public:
    static constexpr int COLUMNS = 6;
    static constexpr int ROWS = 4;

    WaveInvaders();
    void local_createWave() override;

    // The seconds of one dive and of one flight home: 4 in variant 1, 2
    // from variant 2 on (variant 0 does not dive).
    static double diveSeconds(int variant) { return variant >= 2 ? 2.0 : 4.0; }
};
