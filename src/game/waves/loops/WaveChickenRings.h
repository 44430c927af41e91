#pragma once
// Waves 7 and 113, "Turkey Rings": five nested arcs hang from a centre half
// a field above the top edge, sagging into the screen; their chickens run
// along them like conveyor belts (even rings left to right, odd ones right
// to left) and jump back to the start off screen. Variant 1 widens the
// field by 1.5, so the rings hold more chickens, and wraps every chicken in
// a bubble that pops and forms by turns.
#include "game/flow/Wave.h"

class WaveChickenRings : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveChickenRings();
    void start() override;
    void local_createWave() override;

    static constexpr int RINGS = 5;
    // Ring i's radius and chicken count on a field `height` units high.
    static float ringRadius(int i, float height);
    static int ringChickens(int i, float height);
};
