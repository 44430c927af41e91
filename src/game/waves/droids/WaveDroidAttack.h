#pragma once
// Wave 92, "Security Droid Patrol": twelve security droids come in one every
// 3 s, each from a random side (the bottom one, behind the ships, included),
// brake into a random station in the upper field, fire once there and race
// back out the way they came. A danger ring marks the bottom centre.
#include "game/flow/Wave.h"

class WaveDroidAttack : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveDroidAttack();
    // Wave's, the galaxy line, the danger ring.
    void start() override;
    void local_createWave() override;
};
