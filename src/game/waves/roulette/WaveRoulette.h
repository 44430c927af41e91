#pragma once
// Waves 51 and 112, "Turkey Roulette": an invisible anchor swings from side
// to side across the middle of the field; a wheel of ten spokes turns about
// it, each spoke carrying its enemies and five barriers, and three bombs,
// one at a time, circle the anchor fast and the other way like the ball.
// Variant 0 puts four chickens on a spoke, any other variant one astronaut
// (even spokes) or chicken (odd spokes). The script draws nothing of its
// own; the barriers hold nothing open.
#include "game/flow/Wave.h"

class WaveRoulette : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveRoulette();
    // Wave's start, then the safe label at the centre.
    void start() override;
    void local_createWave() override;
};
