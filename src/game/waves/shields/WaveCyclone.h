#pragma once
// Waves 57 and 103, "Egg Cyclone": eight streams of ten egg shells dive
// in, whirl once round a loop and climb back out, pause five seconds out of
// sight and fly again; later streams fly larger loops with smaller shells.
// Variant 1 is mirrored, half as fast, and every shell seals a chick, a
// chicken or a shooter that roams the field once its shell is broken.
#include "game/flow/Wave.h"

class WaveCyclone : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveCyclone();
    void local_createWave() override;
};
