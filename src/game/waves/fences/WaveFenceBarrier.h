#pragma once
// Wave 42, "Do Not Cross": a heavy barrier wanders just above the bottom
// edge inside a danger ring while five batches of 1, 3, 5, 7 and 9
// creatures (chicks, then chickens, then egg shells each holding a
// chicken) come in one batch at a time, each creature tied to the barrier
// by its own fence that is on 1 s in every 4. A batch ends when its
// creatures are dead; the barrier holds no wave open.
#include "game/flow/Wave.h"

class WaveFenceBarrier : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveFenceBarrier();
    // Wave's, then the danger ring (clients only).
    void start() override;
    void local_createWave() override;
};
