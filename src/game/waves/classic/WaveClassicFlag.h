#pragma once
// Wave 0, "The Next Generation": 24 chicks swoop into a block of eight
// columns and three rows that ripples like a flag (each column anchor bobs a
// quarter second behind its left neighbour) while the whole block sways on
// a slow closed loop. Nothing in it is random; it ends when the last chick
// dies (the anchors count for nothing).
#include "game/flow/Wave.h"

class WaveClassicFlag : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveClassicFlag();
    void local_createWave() override;
};
