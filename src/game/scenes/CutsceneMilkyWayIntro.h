#pragma once
// Before the eleventh planet: the hero flies across the cyan stars into the
// open portal that leads home, turns six times while it shrinks to nothing
// inside it, the portal closes and the screen fades to black. The portal
// hums while the ship goes in.
#include "game/scenes/PortalIntroScene.h"

class CutsceneMilkyWayIntro : public PortalIntroScene {
    OVX_DECLARE_CLASS();

public:
    CutsceneMilkyWayIntro();
};
