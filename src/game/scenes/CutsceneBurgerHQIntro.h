#pragma once
// Before the tenth planet: the hero flies across the stars into an open
// portal, turns six times while it shrinks to nothing inside it, the portal
// closes and the screen fades to black. The portal hums while the ship goes
// in.
#include "game/objects/SoundEmitter.h"
#include "game/scenes/Scene.h"

class PortalProp;

class CutsceneBurgerHQIntro : public Scene {
    OVX_DECLARE_CLASS();

public:
    CutsceneBurgerHQIntro();
    // The hum fades out over 0.25 s with its emitter.
    ~CutsceneBurgerHQIntro() override;

    void tickContents(double time, double dt) override;

    PortalProp* portal = nullptr; // a prop of backgroundLayer
    SoundEmitter hum;
};
