#pragma once
// Wave 56, "Bubble Bath": a wheel of eight bubbled chickens, each with
// five chicks whirling round it, turns round a bubbled astronaut at a hub
// that swings left and right. A chicken's bubble holds until its chicks are
// dead, the astronaut's until the whole wheel is gone. Nothing is random.
#include "game/flow/Wave.h"

class WaveBubbleBath : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveBubbleBath();
    void local_createWave() override;
};
