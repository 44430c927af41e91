#pragma once
// Wave 16, "Square Dancing": 32 chickens fly in from the sides into a block
// of eight columns and four rows, checkerboard-wise (even squares from the
// left, odd ones from the right), and dance round small squares for ever,
// neighbours turning in opposite senses. The script draws nothing itself;
// each chicken's set-up draws two words.
#include "game/flow/Wave.h"

class WaveClassic2x2A : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveClassic2x2A();
    void local_createWave() override;
};
