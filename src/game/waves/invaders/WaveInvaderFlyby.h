#pragma once
// Waves 61, 64 and 67, "Invader Fly-by": sixteen small formations of
// invaders, let in one to two seconds apart, each flying down through the
// field on its own S-curve at its own speed and gone below the bottom edge
// with whoever is left in it: one invader in wave 61, an arrowhead of three
// in 64 and of six in 67.
#include "game/flow/Wave.h"

class WaveInvaderFlyby : public Wave {
    OVX_DECLARE_CLASS();

public:
    static constexpr int FORMATIONS = 16;

    WaveInvaderFlyby();
    // The subtitle by variant (none outside 0 to 2), then Wave's.
    void start() override;
    void local_createWave() override;

    // Invaders in one formation: 1 up to variant 0, 3 in variant 1, 6 from 2.
    static int formationSize(int variant) { return variant <= 0 ? 1 : variant == 1 ? 3 : 6; }
};
