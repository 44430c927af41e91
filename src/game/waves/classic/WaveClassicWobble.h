#pragma once
// Waves 10 and 100, "The Gobble Wobble": 24 chickens in eight columns of
// three, each wobbling on a Lissajous loop round its own invisible anchor,
// which flies in from beyond the left edge into its slot. One release group
// lets anchor and chicken out by turns, one every tenth of a second, the
// right column first. Variant 1 wraps each chicken in a bubble and wears
// other colours. A safe-zone ring sits at the lower right. Nothing in it is
// random.
#include "game/flow/Wave.h"

class WaveClassicWobble : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveClassicWobble();
    void start() override;
    void local_createWave() override;

    static constexpr int COLUMNS = 8;
    static constexpr int ROWS = 3;
    static float columnX(int i);
    static float rowY(int j);
};
