#pragma once
// Three rings round the centre of a wider field: in each a barrier rides
// the ring's centre and an astronaut circles it far out, the three a third
// of a turn apart. Forty-eight chickens come down from above one every
// quarter second and dance round the astronauts in turn, four seconds at
// each, on a small circle. Nothing in it is random.
#include "game/flow/Wave.h"

class WaveThreeRingCircus : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveThreeRingCircus();

    // Wave::start, scale 1.5, a danger label round the centre.
    void start() override;
    void local_createWave() override;
};
