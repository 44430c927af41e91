#pragma once
// A foreign galaxy: to the egg cannon's music the camera pans for 20 s past
// two suns, a battle station and a planet to two swarms of chickens around
// the egg cannon; a small mirrored portal opens among them at 25.1 s, and the
// screen fades to black (31.1 s).
//
// The constructor makes the 175 puppets: three private draws each (angle,
// the puppet's own phase, rotation), 525 in all, in that order.
#include "game/objects/SoundEmitter.h"
#include "game/scenes/Scene.h"

class PortalProp;

class CutsceneIntro4 : public Scene {
    OVX_DECLARE_CLASS();

public:
    static constexpr double DURATION = 31.1; // seconds, to the close
    static constexpr int FIRST_SWARM = 75;
    static constexpr int SECOND_SWARM = 100;

    CutsceneIntro4();
    // The hum fades out over 0.25 s.
    ~CutsceneIntro4() override;

    void tickContents(double time, double dt) override;

    PortalProp* portal = nullptr; // a prop of backgroundLayer from 25.1 s
    SoundEmitter portalHum;
};
