#pragma once
// Before the second planet: the companion catches up with the hero and the
// two talk over what they saw of the egg cannon; the hero turns forward, both
// fly off to the right, and the last two lines stand in bubbles of their own
// at the edge of the view after the ships have gone. The star map's theme
// plays on until the fade (142 s).
#include "game/scenes/Scene.h"

class CutsceneWingman : public Scene {
    OVX_DECLARE_CLASS();

public:
    static constexpr double DURATION = 142.0; // seconds, to the close

    CutsceneWingman();

    void tickContents(double time, double dt) override;
};
