#pragma once
// Wave 1, "Turkey Aerial Show": six trains, each a chicken leading 7 to 19
// chicks, fly in single file from a side edge, loop round three fixed
// pivots one after the other and leave across the opposite edge; at most
// two trains fly at once, pairs from the left below the middle and from
// the right above it. The trains' lengths are the script's only draws.
// A bird that flies out is removed without a kill, which costs the
// clean-sweep bonus the wave offers.
#include "game/flow/Wave.h"

class WaveCircus : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveCircus();
    void local_createWave() override;
};
