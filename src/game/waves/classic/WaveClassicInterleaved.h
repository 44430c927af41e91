#pragma once
// Waves 50 and 110, "Turkey Interleaving": two racetrack loops, one above
// the other; on each two trains of eight ride half a loop apart - metal
// shooters, and plain chickens (variant 0) or barriers (variant 1) - all
// hopping together: half a lap in 4 s, a rest of 1 s. Offers the clean
// sweep. The script reads only the variant and draws nothing itself.
#include "game/flow/Wave.h"

class WaveClassicInterleaved : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveClassicInterleaved();
    void local_createWave() override;

    static constexpr int LOOPS = 2;
    static constexpr int TRAINS = 2;
    static constexpr int TRAIN_LENGTH = 8;
    static constexpr float BIRD_SPACING = 0.05f; // of a lap
};
