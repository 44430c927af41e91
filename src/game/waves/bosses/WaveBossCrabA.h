#pragma once
// Wave 19: the first crab, after the ship's line "Argh! What is that thing?".
#include "game/waves/bosses/OneBossWave.h"

class WaveBossCrabA : public OneBossWave {
    OVX_DECLARE_CLASS();

public:
    WaveBossCrabA();
};
