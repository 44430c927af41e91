#pragma once
// Wave 40, "The Replacements": eight columns of four slots on a swaying
// formation anchor. Four chicks swoop into each column one every half
// second, top slot first; only when a column's chicks are all gone do four
// chickens swoop into the same slots. Columns are independent. The script
// draws nothing itself (each chicken's init draws two words).
#include "game/flow/Wave.h"

class WaveClassicSwoop : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveClassicSwoop();
    void local_createWave() override;

    static constexpr int COLUMNS = 8;
    static constexpr int SLOTS = 4;
    static float columnX(int i);
    static float slotY(int m);
};
