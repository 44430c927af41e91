#pragma once
// Wave 89: the king of crabs on a field of scale 1.5, after "Is that thing following me?".
#include "game/waves/bosses/OneBossWave.h"

class WaveBossCrabC : public OneBossWave {
    OVX_DECLARE_CLASS();

public:
    WaveBossCrabC();
};
