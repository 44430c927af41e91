#pragma once
// Waves 52 and 116, "Sweeping Swoop": six trains of eight enemies lap six
// nested loops that drop in from above the top edge, sweep down one side,
// under the centre and up the other, for as long as they live. Wave 116
// mirrors the loops on a field half again as large and sends chicks with
// two UFO gunners in every train.
#include "game/flow/Wave.h"

class WaveSweep2 : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveSweep2();
    void start() override;
    void local_createWave() override;
};
