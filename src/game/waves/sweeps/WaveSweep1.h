#pragma once
// Waves 14 and 84, "Caught by Surprise!": eight trains of eight chickens
// (metal chicken shooters in 84) sweep round the safe centre without end.
// Each member crosses below or above the centre along a bowed horizontal
// track, rises or falls along a bowed vertical one, then flies the matching
// tracks on the other side backwards, resting a second between tracks.
// Wave 84 plays on a field half again as large.
#include "game/flow/Wave.h"

class WaveSweep1 : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveSweep1();
    void start() override;
    void local_createWave() override;
};
