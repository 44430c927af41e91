#pragma once
// One piece of the broken egg city: a frame of "eggCityFrags" drifting at
// `velocity` (units per second) and spinning at `spin` (radians per second).
// Construction draws the spin, the frame and the starting roll.
#include "engine/present/Renderable.h"

class EggCityFragments : public Renderable {
public:
    // Fatal when "eggCityFrags" has no frames.
    EggCityFragments();

    // Drift and spin; the base tick does not run.
    void tick(double time, double dt) override;

    Vector3 velocity;
    float spin = 0.0f; // in [-pi/8, pi/8)
};
