#pragma once
// Wave 99: the chef, after "About time! I am famished!".
#include "game/waves/bosses/OneBossWave.h"

class WaveBossChef : public OneBossWave {
    OVX_DECLARE_CLASS();

public:
    WaveBossChef();
};
