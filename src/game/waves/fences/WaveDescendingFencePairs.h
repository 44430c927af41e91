#pragma once
// Waves 15 and 104, "Caught in the Crossfire": twenty small formations let
// out one after another, each two chickens (wave 104: three metal shooting
// chickens on a field 1.5 times as large) joined by fences. Each chicken
// flies from above the top edge to below the bottom one, ending where its
// neighbour started, so the paths cross and the beams swing across the
// field. A chicken not shot leaves without a kill 3 s after its path ends.
#include "game/flow/Wave.h"

class WaveDescendingFencePairs : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveDescendingFencePairs();
    void start() override;
    void local_createWave() override;
};
