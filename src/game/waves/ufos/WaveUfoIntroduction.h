#pragma once
// Wave 21, "Technological Advances": twelve armed UFOs let out one by one,
// 2 to 3 s apart; each flies in from a side to a random stop, fires once,
// hovers a second and flies back out the way it came.
#include "game/flow/Wave.h"

class WaveUfoIntroduction : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveUfoIntroduction();
    void local_createWave() override;
};
