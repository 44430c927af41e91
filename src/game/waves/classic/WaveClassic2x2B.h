#pragma once
// Wave 43, "Extreme Square Dancing": on each slot of a block of eight
// columns and three rows an egg shell holding a chick and a chicken dance
// on opposite corners of one square, dropping in from above the top edge.
// A broken shell frees its chick, which then flits between random points
// of the field. Per slot the script's objects draw three words: the
// shell's set-up one, the chicken's two.
#include "game/flow/Wave.h"

class WaveClassic2x2B : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveClassic2x2B();
    void local_createWave() override;
};
