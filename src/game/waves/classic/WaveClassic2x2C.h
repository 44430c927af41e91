#pragma once
// Wave 82, "Ultimate Extreme Square Dancing", on the play field widened to
// 1.5: four dancers on every slot of a block of eight columns and four rows,
// one on each corner, 128 in all: chickens round large squares on the even
// squares of the checkerboard, chicks round small ones on the odd. They drop
// in from above the top edge. Each chicken's set-up draws two words.
#include "game/flow/Wave.h"

class WaveClassic2x2C : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveClassic2x2C();
    // The wide start: Wave's, then the play field at scale 1.5.
    void start() override;
    void local_createWave() override;
};
