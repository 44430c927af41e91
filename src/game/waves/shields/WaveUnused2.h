#pragma once
// A chain of twelve wanderers that no wave number makes (only its class
// record can): four UFO bombers, four chickens and four chicks, each but the
// last held in a bubble that bursts only once the next link is dead, so the
// chain breaks from its free end. No banner texts.
#include "game/flow/Wave.h"

class WaveUnused2 : public Wave {
    OVX_DECLARE_CLASS();

public:
    void local_createWave() override;
};
