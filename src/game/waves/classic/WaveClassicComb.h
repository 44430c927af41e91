#pragma once
// Wave 25, "Poult Loop": a chain of 48 enemies (chicks, and a UFO gunner
// at every eighth place) files out one every tenth of a second from above
// the top edge onto a closed comb-shaped path - six teeth hanging from an
// arch - and creeps round it, a lap in 100 s. Killed places stay empty.
// Nothing in it is random.
#include "game/flow/Wave.h"

class WaveClassicComb : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveClassicComb();
    void local_createWave() override;

    static constexpr int CHAIN = 48;
    static constexpr int GUNNER_EVERY = 8;
};
