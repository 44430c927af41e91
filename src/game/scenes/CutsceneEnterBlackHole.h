#pragma once
// Before the seventh planet: the broken egg city's fragments drift past the
// black hole, the companion arrives and talks with the hero, and the hero is
// pulled into the black hole, spinning faster and faster as he shrinks to
// nothing, under a rumble that swells, dips and swells again.
#include "game/objects/SoundEmitter.h"
#include "game/scenes/Scene.h"

class CutsceneEnterBlackHole : public Scene {
    OVX_DECLARE_CLASS();

public:
    static constexpr int NUM_FRAGMENTS = 16;

    CutsceneEnterBlackHole();
    // The rumble, if it still plays, fades out over 0.25 s.
    ~CutsceneEnterBlackHole() override;

    void tickContents(double time, double dt) override;

    SoundEmitter rumble;
};
