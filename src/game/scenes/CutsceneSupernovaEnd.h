#pragma once
// The first scene before the ninth planet: the hero races at ten times his
// engine's thrust into a black hole under the theme and is gone; the theme
// plays on into the star map.
#include "game/objects/SoundEmitter.h"
#include "game/scenes/Scene.h"

class CutsceneSupernovaEnd : public Scene {
    OVX_DECLARE_CLASS();

public:
    CutsceneSupernovaEnd();
    // The rumble, if it still plays, fades out over 0.25 s.
    ~CutsceneSupernovaEnd() override;

    void tickContents(double time, double dt) override;

    SoundEmitter rumble;
};
