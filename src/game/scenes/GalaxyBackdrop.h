#pragma once
// The galaxy map of the story scenes: the galaxy picture with glints that
// twinkle at random places around it, one every 0.1 to 0.5 s from its second
// tick on. Not drawn itself; its children draw.
#include "engine/core/OvxBase.h"

class Renderable;

class GalaxyBackdrop : public OvxBase {
public:
    GalaxyBackdrop();

    // The children (the picture, the glints), then the glint schedule, with
    // the scene clock.
    void tick(double time, double dt) override;

    Renderable* galaxy = nullptr; // the first child
    double nextGlintTime = 0.0;   // scene seconds; 0 until the first tick
};
