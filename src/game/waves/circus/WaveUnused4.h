#pragma once
// Two stages of roaming pairs that no wave number makes (only its class
// record can): in each pair a UFO gunner above and a heavy barrier below,
// joined by a fence that switches on and off, drift from one random point
// of the field's middle line to another. The second stage comes once the
// first has died. No banner texts.
#include "game/flow/Wave.h"

class WaveUnused4 : public Wave {
    OVX_DECLARE_CLASS();

public:
    // Wave::start only.
    void start() override;
    void local_createWave() override;
};
