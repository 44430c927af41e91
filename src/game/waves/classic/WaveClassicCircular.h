#pragma once
// Wave 20, "Roundabout Approach": a safe zone is marked in the lower half of
// the field; 40 enemies (18 chickens framed by 22 chicks) are let out one
// every tenth of a second, fly a roundabout from above the top edge down the
// right side, along the bottom and up the left, and are drawn from it into
// their slots of a block of eight columns and five rows that swings left
// and right on an invisible anchor. Each chicken's set-up draws two words.
#include "game/flow/Wave.h"

class WaveClassicCircular : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveClassicCircular();
    // Wave's, then the safe-zone label below the centre (clients only).
    void start() override;
    void local_createWave() override;
};
