#pragma once
// Wave 27, "Turkey Interception": fifteen convoys, one every 3 s from
// alternate sides, each a UFO bomber leading one to nine chicks half a
// second apart along one S-bend path across the field; what survives its
// crossing leaves without a kill and costs the clean sweep.
#include "game/flow/Wave.h"

class WaveEnemyCrossing : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveEnemyCrossing();
    void local_createWave() override;
};
