#pragma once
// Waves 90 and 95, "Supply Droids": ten supply trains cross the play field
// one every 4 s, alternately from the right and from the left, each a droid
// pulling 2 to 8 food bubbles at a random height. In the second variant a
// droid rides at each tail, each train bends to a second height on its way
// and takes two kills before the rest of it goes.
#include "game/flow/Wave.h"

class WaveDroidHorizontal : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveDroidHorizontal();
    // Wave's, then the galaxy line.
    void start() override;
    void local_createWave() override;
    // Wave's, then (first variant) the remark on easy pickings.
    void local_clearPlayfield() override;
};
