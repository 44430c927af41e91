#pragma once
// Wave 49: the crab again, after "So, we meet again, crab!".
#include "game/waves/bosses/OneBossWave.h"

class WaveBossCrabB : public OneBossWave {
    OVX_DECLARE_CLASS();

public:
    WaveBossCrabB();
};
