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
    static constexpr int WALLS = 3;
    // Per wall and squad, outermost (lowest) first.
    static constexpr int BARRIERS[WALLS] = {11, 7, 6};
    static constexpr int SQUAD[WALLS] = {8, 6, 4};
    static constexpr double SQUAD_INTERVAL[WALLS] = {1.0, 1.333, 2.0}; // seconds
    static constexpr double WALL_DELAY[WALLS] = {0.0, 0.125, 0.25};    // seconds
    static constexpr double WALL_INTERVAL = 0.25;
    static constexpr double SQUAD_DELAY = 2.0;

    WaveFortification();
    void local_createWave() override;

    // The walls' and paths' circles are centred twice the half height above
    // the field's centre; R0 is 2.5 half heights. Units at the wave's scale.
    static float wallRadius(int wall, float halfHeight);
    static float pathRadius(int wall, float halfHeight);
    // Barrier i of the wall's angle on its circle (3 pi / 2 is straight
    // below the centre).
    static float barrierAngle(int wall, int i);
    // The path's half span in radians; progress 0 is its right end.
    static float pathHalfSpan(int wall);
};
