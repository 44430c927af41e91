#pragma once
// Wave 5, "Poults 'n' Turkeys": three broods in the upper field, each a
// chicken riding a wandering pivot and four chicks circling a level one.
// A brood's next chicken comes when its chicken dies, its next four chicks
// when all four are dead: four chickens and sixteen chicks a brood. The
// script draws nothing of its own (the chickens' set-up draws two each).
#include "game/flow/Wave.h"

class WaveChickensNChicks : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveChickensNChicks();
    void local_createWave() override;
};
