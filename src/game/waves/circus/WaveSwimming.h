#pragma once
// Sixteen shoals of two to five chickens cross the play field one after
// another at random intervals, each shoal in single file along a straight
// line from beyond one side edge to beyond the other, swaying like fish;
// a chicken that reaches the far side leaves without a kill.
#include "game/flow/Wave.h"

class WaveSwimming : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveSwimming();

    void local_createWave() override;
};
