#pragma once
// Wave 119: the egg cannon, the campaign's last wave, to its own music on a field of scale 3.
#include "game/waves/bosses/OneBossWave.h"

class WaveBossEggCannon : public OneBossWave {
    OVX_DECLARE_CLASS();

public:
    WaveBossEggCannon();
};
