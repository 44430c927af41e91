#pragma once
// Wave 79, "Shoot the Core!": the apple core at the centre of a formation
// that glides in from far right and stays at the field's right side, inside
// eight rings of barriers sliding along arcs of growing span and shrinking
// radius (a quarter arc far out, a full circle close in), neighbouring
// rings turning opposite ways. Only the core holds the wave open: every
// barrier is non-essential and vanishes once the core is gone.
#include "game/flow/Wave.h"

class WaveBossAppleCore : public Wave {
    OVX_DECLARE_CLASS();

public:
    static constexpr int NUM_RINGS = 8;
    static constexpr float SCALE = 2.0f;

    WaveBossAppleCore();
    // Boss flag, Wave::start, scroll angle 0, scale 2.
    void start() override;
    // The formation group, its glide in, the rings with their riders, and
    // the core last, at the group's centre.
    void local_createWave() override;

    // Barriers on ring `ring` of a field `width` units wide with the wave's
    // own scale `scale` (0 or more).
    static int ridersOn(int ring, float width, float scale);
};
