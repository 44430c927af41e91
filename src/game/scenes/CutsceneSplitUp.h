#pragma once
// Before the third planet: the crab's wreck drifts across the sky, turning
// and shrinking, while the hero muses; the companion arrives from the left,
// they agree to cover two routes and part: the companion back to the left,
// the hero up and to the right. The star map's theme plays on until the fade
// (75 s).
#include "game/scenes/Scene.h"

class Renderable;

class CutsceneSplitUp : public Scene {
    OVX_DECLARE_CLASS();

public:
    static constexpr double DURATION = 75.0; // seconds, to the close

    CutsceneSplitUp();

    void tickContents(double time, double dt) override;

    // A child of the scene itself, after both layers: drawn over the props,
    // the bubbles and the caption.
    Renderable* crabWreck = nullptr;
};
