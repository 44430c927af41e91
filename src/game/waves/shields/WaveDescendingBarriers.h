#pragma once
// Waves 24 and 101, "The Weakest Link": eight waving walls of seven
// barriers and one weak link (a chicken; in variant 1 an egg shell sealing
// one) come down the field three seconds apart; each is removed with what is
// left of it once its ten-second descent is over.
#include "game/flow/Wave.h"

class WaveDescendingBarriers : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveDescendingBarriers();
    void local_createWave() override;
};
