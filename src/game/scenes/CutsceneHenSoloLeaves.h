#pragma once
// Before the fourth planet: the companion meets the hero again beside a sun
// and a planet, reports, reels off the route to the galactic core in ever
// faster lines, turns and flies away; the hero looks after it, whistles and
// flies on. Theme music; the star map of leg 2 follows.
#include "game/scenes/Scene.h"

class CutsceneHenSoloLeaves : public Scene {
    OVX_DECLARE_CLASS();

public:
    CutsceneHenSoloLeaves();

    void tickContents(double time, double dt) override;
};
