#pragma once
// Waves 30, 31, 33, 34, 36 and 37: the feather belt. The scroll turns to a
// random heading, the field zooms out to twice its size and a gift box
// falls in; then 32 items drift across against the scroll, one every
// quarter second: feathers (only a bomb's blast destroys them), and a bomb
// at items 10, 20 and 30. Faster with each wave of the run.
#include "game/flow/Wave.h"

class WaveFeatherBelt : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveFeatherBelt();
    // The banner by the wave within the planet, then the run's start.
    void start() override;
    void local_createWave() override;
};
