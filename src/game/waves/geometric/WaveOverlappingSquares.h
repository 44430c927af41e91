#pragma once
// Wave 102, "Dazzling Coordination", on the wide field: a 5 x 5 grid of
// small square loops turning counter-clockwise, two chicks half a lap apart
// on each (two astronauts on the centre loop), and over it a 4 x 4 grid
// turning clockwise, two chickens on each, every one of its loops
// overlapping four of the first grid. The riders fly in from above the
// screen and circle until they are shot. The script draws nothing of its
// own.
#include "engine/present/Math3D.h"
#include "game/flow/Wave.h"

class WaveOverlappingSquares : public Wave {
    OVX_DECLARE_CLASS();

public:
    static constexpr int CHICK_GRID = 5;   // loops a side
    static constexpr int CHICKEN_GRID = 4;
    static constexpr int RIDERS = 2;       // per loop, half a lap apart
    static constexpr float LOOP_SIDE = 100.0f; // units, not scaled by the view
    static constexpr float LAP_RATE = 0.1f;    // laps a second

    WaveOverlappingSquares();
    void start() override;
    void local_createWave() override;

    // The centre of loop (column i, row j) of the chicks' grid and of the
    // chickens' grid; rows from the top.
    static Vector3 chickLoopCentre(int i, int j);
    static Vector3 chickenLoopCentre(int i, int j);
};
