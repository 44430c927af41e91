#pragma once
// Before the eleventh planet: the hero flies across the cyan stars into the
// open portal that leads home, turns six times while it shrinks to nothing
// inside it, the portal closes and the screen fades to black. The portal
// hums while the ship goes in.
#include "game/objects/SoundEmitter.h"
#include "game/scenes/Scene.h"

class PortalProp;

class CutsceneMilkyWayIntro : public Scene {
    OVX_DECLARE_CLASS();

public:
    CutsceneMilkyWayIntro();
    // The hum fades out over 0.25 s with its emitter.
    ~CutsceneMilkyWayIntro() override;

    void tickContents(double time, double dt) override;

    PortalProp* portal = nullptr; // a prop of backgroundLayer
    SoundEmitter hum;
};
