#pragma once
// Wave 3, "The Hatchery": two rings of twelve, half chickens and half egg
// shells, glide in from beyond the edges and circle a quiet centre on two
// wavy ovals turning opposite ways, a lap every 20 s. Each shell holds a
// sealed chick that, once the shell is shot open, darts from one random
// point of the field to the next. A safe ring marks the centre.
#include "game/flow/Wave.h"

class WaveEggShellIntroduction : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveEggShellIntroduction();
    // Wave's, then the safe ring.
    void start() override;
    void local_createWave() override;
};
