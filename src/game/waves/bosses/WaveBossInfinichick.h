#pragma once
// Wave 39, "Twice Infinity": the two infinite-chick twins, numbered 0 and 1,
// joined by an electric fence whose ends are the chicks themselves, so its
// beam sweeps the widened field (scale 2) as they move. Each chick places
// and moves itself by its number; the wave places nothing and draws nothing.
#include "game/flow/Wave.h"

class WaveBossInfinichick : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveBossInfinichick();
    void start() override;
    // Chick 0, chick 1, the fence: three consecutive ids on every machine.
    void local_createWave() override;
};
