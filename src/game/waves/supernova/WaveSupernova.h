#pragma once
// Waves 70 to 77, the supernova's debris: the field zoomed out threefold and
// scrolling sideways, 32 large chunks rushing in from the right, faster and
// closer together from variant to variant (700 units a second one every
// 0.3125 s at variant 0; 1000 every 0.21875 s at variant 7).
#include "game/flow/Wave.h"

class WaveSupernova : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveSupernova();
    // The banner texts by the wave within the planet, the view, the speech.
    void start() override;
    void local_createWave() override;

    static float chunkSpeed(int variant);
    static double releaseInterval(int variant);
};
