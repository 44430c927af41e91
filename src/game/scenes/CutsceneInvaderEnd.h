#pragma once
// After the invaders' planet (the first scene before the eighth planet): the
// hero flies into an open green portal, turning six times as it draws him
// in under a roaring hum, and the portal closes behind him. The theme plays
// on into the star map.
#include "game/scenes/PortalIntroScene.h"

class CutsceneInvaderEnd : public PortalIntroScene {
    OVX_DECLARE_CLASS();

public:
    CutsceneInvaderEnd();
};
