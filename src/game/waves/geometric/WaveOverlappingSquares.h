#pragma once
// Wave 102, "Dazzling Coordination", on the wide field: a 5 x 5 grid of
// small square loops turning counter-clockwise, two chicks half a lap apart
// on each (two astronauts on the centre loop), and over it a 4 x 4 grid
// turning clockwise, two chickens on each, every one of its loops
// overlapping four of the first grid. The riders fly in from above the
// screen and circle until they are shot. The script draws nothing of its
// own.
#include "game/flow/Wave.h"

class WaveOverlappingSquares : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveOverlappingSquares();
    void start() override;
    void local_createWave() override;
};
