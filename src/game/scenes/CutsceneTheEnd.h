#pragma once
// The closing credits over a star field: the makers' line, the title logo,
// then the credits roll ending in a glowing THEEND. "musicTheme" plays from
// its beginning; the scene closes at 325 s without a fade, whether or not the
// roll has passed.
#include "game/scenes/Scene.h"

class CreditsScroller;

class CutsceneTheEnd : public Scene {
    OVX_DECLARE_CLASS();

public:
    static constexpr double DURATION = 325.0; // seconds, to the close

    CutsceneTheEnd();

    void tickContents(double time, double dt) override;

    // The roll from 18 s on: the scene's last child, over the caption.
    CreditsScroller* roll = nullptr;
};
