#pragma once
// Waves 93 and 97, "Intercepting Deliveries": two supply trains of 24 cars,
// one after the other, rise from below the bottom centre, loop over the
// field and leave downward on the far side. The second variant mirrors the
// route to the left and puts a shooting droid at each tail. A danger ring
// marks the bottom centre.
#include "game/flow/Wave.h"

class WaveDroidsPath : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveDroidsPath();
    // Wave's, the danger ring, the galaxy line.
    void start() override;
    void local_createWave() override;
};
