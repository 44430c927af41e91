#pragma once
// Wave 26, "Eggshell Fields": thirty egg shells of three sizes drift down
// across the field in one shared direction, one a second; each seals a
// chick, a chicken or a UFO gunner that roams the field once its shell is
// shot open. Unshot shells drift off and take their creatures with them.
#include "game/flow/Wave.h"

class WaveEggShells : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveEggShells();
    void local_createWave() override;
};
