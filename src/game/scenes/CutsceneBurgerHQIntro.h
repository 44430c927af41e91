#pragma once
// Before the tenth planet: the hero flies across the stars into an open
// portal, turns six times while it shrinks to nothing inside it, the portal
// closes and the screen fades to black. The portal hums while the ship goes
// in.
#include "game/scenes/PortalIntroScene.h"

class CutsceneBurgerHQIntro : public PortalIntroScene {
    OVX_DECLARE_CLASS();

public:
    CutsceneBurgerHQIntro();
};
