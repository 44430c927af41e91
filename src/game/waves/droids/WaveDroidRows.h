#pragma once
// Wave 94, "Droid Highway": four rows of eight droids stream across the
// upper field, neighbouring rows in opposite directions, wrapping round out
// of sight; only the top row's even places fire. The block sways on a
// figure-eight carried by an unseen anchor. No droid ever leaves: the wave
// ends when all 32 are destroyed.
#include "game/flow/Wave.h"

class WaveDroidRows : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveDroidRows();
    // Wave's, then the galaxy line.
    void start() override;
    void local_createWave() override;
};
