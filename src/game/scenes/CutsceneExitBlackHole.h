#pragma once
// After the black hole (the last scene before the seventh planet): the hero is
// thrown out of the hole spinning, slows, looks back and talks to himself
// while an old satellite drifts past, and the picture fades to black. The
// music of the scenes before plays on until the fade ends it.
#include "game/objects/SoundEmitter.h"
#include "game/scenes/Scene.h"

class Renderable;

class CutsceneExitBlackHole : public Scene {
    OVX_DECLARE_CLASS();

public:
    CutsceneExitBlackHole();
    // The rumble, if it still plays, fades out over 0.25 s.
    ~CutsceneExitBlackHole() override;

    void tickContents(double time, double dt) override;

    SoundEmitter rumble;
    Renderable* sputnik = nullptr; // a prop of backgroundLayer
};
