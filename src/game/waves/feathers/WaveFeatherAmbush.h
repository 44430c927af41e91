#pragma once
// Waves 32 and 35: the feather run's ambush. The run's start (random
// heading, field at twice its size, a gift box), then 40 slots released
// every 0.375 s: a feather at every third, between them columns of three to
// seven chickens flying in single file along the drift, a quarter faster
// than the feathers. A chicken that gets through costs the clean sweep.
#include "game/flow/Wave.h"

class WaveFeatherAmbush : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveFeatherAmbush();
    void start() override;
    void local_createWave() override;
};
