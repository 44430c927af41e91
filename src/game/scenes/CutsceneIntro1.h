#pragma once
// The first scene of the story: the camera rests over the left of the galaxy
// map under the theme music, two caption lines set the scene, a label names
// the Solar System, and the screen fades to black.
#include "game/scenes/GalaxyScene.h"

class CutsceneIntro1 : public GalaxyScene {
    OVX_DECLARE_CLASS();

public:
    CutsceneIntro1();

    void tickContents(double time, double dt) override;
};
