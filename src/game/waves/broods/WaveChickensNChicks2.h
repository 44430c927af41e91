#pragma once
// Wave 105, "Poults 'n' Turkeys" on the wide field: three wandering pivots
// each carrying a UFO gunner and circled by ten chickens, while a stream of
// 32 chicks circles the pivots the other way, touring from pivot to pivot.
// Each stream refills only when shot down: 96 chicks, 90 chickens and 9
// gunners. The script draws nothing of its own.
#include "game/flow/Wave.h"

class WaveChickensNChicks2 : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveChickensNChicks2();
    void start() override;
    void local_createWave() override;
};
