#pragma once
// The twelfth chapter: the hero arrives at the Sun of the Solar System while
// the egg cannon creeps in from the right; the music changes to the
// cannon's theme, the hero orders it to stop, and the screen and the music
// fade out.
#include "game/scenes/Scene.h"

class EggCannonProp;

class CutsceneSolarSystem : public Scene {
    OVX_DECLARE_CLASS();

public:
    CutsceneSolarSystem();

    void tickContents(double time, double dt) override;

    // The cannon's back and front, always at one place; props of
    // backgroundLayer.
    EggCannonProp* cannonLayers[2] = {nullptr, nullptr};
};
