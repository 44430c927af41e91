#pragma once
// Waves 54 and 114, "Turkey Fortification": three curved walls of barriers
// (11, 7 and 6) dive in from the top and settle as arcs around a point far
// above the field, and behind each wall a squad sweeps to and fro along an
// arc of its own, for ever: chickens in wave 54; shooting chickens, gunner
// and bomber UFOs in wave 114. A safebox glides down behind the innermost
// wall and circles. The barriers and the box do not hold the wave open:
// once the squads are dead they vanish after the grace time.
#include "game/flow/Wave.h"

class WaveFortification : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveFortification();
    void local_createWave() override;
};
