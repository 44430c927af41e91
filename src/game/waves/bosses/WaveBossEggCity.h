#pragma once
// Wave 59: the planetary egg city, on a field of scale 3 scrolling the other way, without a line.
#include "game/waves/bosses/OneBossWave.h"

class WaveBossEggCity : public OneBossWave {
    OVX_DECLARE_CLASS();

public:
    WaveBossEggCity();
};
