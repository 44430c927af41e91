#pragma once
// After the invaders' planet (the first scene before the eighth planet): the
// hero flies into an open green portal, turning six times as it draws him
// in under a roaring hum, and the portal closes behind him. The theme plays
// on into the star map.
#include "game/objects/SoundEmitter.h"
#include "game/scenes/Scene.h"

class PortalProp;

class CutsceneInvaderEnd : public Scene {
    OVX_DECLARE_CLASS();

public:
    CutsceneInvaderEnd();
    // The hum, if it still plays, fades out over 0.25 s.
    ~CutsceneInvaderEnd() override;

    void tickContents(double time, double dt) override;

    PortalProp* portal = nullptr; // a prop of backgroundLayer
    SoundEmitter hum;
};
