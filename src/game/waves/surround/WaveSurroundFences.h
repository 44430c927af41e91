#pragma once
// Wave 47, "Fenced In": five stages one after another, each a ring of two to
// six enemies riding evenly spaced round a closed path near the field's
// edge, each looping round its own carrier point, joined neighbour to
// neighbour by electric fences that switch on and off in turn. A stage
// comes when the one before it has died; killing a stage's enemies kills
// its fences.
#include "game/flow/Wave.h"

class WaveSurroundFences : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveSurroundFences();
    void local_createWave() override;
};
