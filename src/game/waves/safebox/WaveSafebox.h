#pragma once
// "Alien Container": one to three safeboxes (the variant plus one) cross
// the play field three times, eight seconds a crossing, consecutive boxes
// from opposite sides, and leave without a kill. A box shot down gives
// every player a satellite.
#include "game/flow/Wave.h"

class WaveSafebox : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveSafebox();
    void local_createWave() override;
};
