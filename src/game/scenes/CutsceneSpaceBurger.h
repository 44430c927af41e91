#pragma once
// Before the fifth planet: the hero alone reaches a space burger outlet
// beside a red sun; the music ducks, a voice answers in caption lines, two
// glows flare behind the sign to a hallelujah, and the hero flies on. The
// scene has no music of its own: the star map's theme plays on under it.
#include "game/scenes/Scene.h"

class CoronaGlow;

class CutsceneSpaceBurger : public Scene {
    OVX_DECLARE_CLASS();

public:
    static constexpr float ORANGE_GLOW_SCALE = 2.5f; // when fully open
    static constexpr float YELLOW_GLOW_SCALE = 1.5f;

    CutsceneSpaceBurger();

    void tickContents(double time, double dt) override;

    CoronaGlow* orangeGlow = nullptr; // children of backgroundLayer
    CoronaGlow* yellowGlow = nullptr;
};
