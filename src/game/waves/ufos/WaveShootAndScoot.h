#pragma once
// Waves 44 and 83, "Shoot and Scoot": beam UFOs fly in one after another
// from alternating random sides, stop, warn for a second, fire their beam
// for a second and fly back out. Variant 1 sends 16 at twice the pace on a
// field half again as large.
#include "game/flow/Wave.h"

class WaveShootAndScoot : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveShootAndScoot();
    void start() override;
    void local_createWave() override;
};
