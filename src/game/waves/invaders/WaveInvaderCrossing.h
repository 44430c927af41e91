#pragma once
// Waves 62, 65 and 68, "Invader Crossing": twelve tracks of invaders, one
// every 3 s, each a line half a second apart along one path across the
// field with a jog up or down at a drawn column; all from the right in wave
// 62, alternating sides and longer lines from 65 on. What survives its
// crossing leaves without a kill and costs the clean sweep.
#include "game/flow/Wave.h"

class WaveInvaderCrossing : public Wave {
    OVX_DECLARE_CLASS();

public:
    static constexpr int TRACKS = 12;

    WaveInvaderCrossing();
    // "Look both ways!" from variant 1 on, then Wave's.
    void start() override;
    void local_createWave() override;

    // The alien type of track i: 6, 0, 1, 2, 3 in turn.
    static int trackType(int i) { return (i % 5 + 6) % 7; }
    // -1 (right to left) or +1 for track i.
    static float direction(int variant, int i) { return variant <= 0 || i % 2 == 0 ? -1.0f : 1.0f; }
};
