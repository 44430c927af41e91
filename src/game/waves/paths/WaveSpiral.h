#pragma once
// Wave 6, "Spiral of Doom": one path enters at the top left and swings from
// side to side in ever narrower and flatter turns towards the centre, then
// drops out of the bottom; 65 chickens and chicks are let onto it one every
// 0.25 s, each running the whole path in 20 s and leaving without a kill at
// its end. A safe-zone label marks the centre.
#include "game/flow/Wave.h"

class WaveSpiral : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveSpiral();
    void start() override;
    void local_createWave() override;
};
