#pragma once
// Wave 11, "Barriers to Success": twenty-seven barriers drop in from above
// the top edge one after another and fan out into three arcs over the lower
// half while one chicken wanders over the upper half. Only the chicken holds
// the wave open: the barriers are non-essential and vanish once it is shot.
#include "game/flow/Wave.h"

class WaveBarrierIntroduction : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveBarrierIntroduction();
    void local_createWave() override;
};
