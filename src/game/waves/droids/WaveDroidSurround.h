#pragma once
// Waves 91 and 96, "Surrounded by Droids": supply trains (a droid at each
// end, food bubbles between) enter from beyond the edges and run one lap
// anticlockwise round the centre before they leave. The first variant sends
// three trains of 20, one after another, on three of the four routes; the
// second sends all four routes at once with trains of 10, twice. A safe
// ring marks the centre.
#include "game/flow/Wave.h"

class WaveDroidSurround : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveDroidSurround();
    // Wave's, the safe ring, the galaxy line.
    void start() override;
    void local_createWave() override;
};
