#pragma once
// The opening at the burger place: the camera pans past the Sun, the Earth
// and the burger outlet while the hero drifts in and orders his meal; a
// portal opens, the companion spins out of it, the two talk, both fly into
// the portal, it closes and the screen fades to black (165.5 s).
//
// The hero is the first speaker from construction, the companion the second
// from 70.5 s to 159.5 s. The scene has no music of its own.
#include "game/objects/SoundEmitter.h"
#include "game/scenes/Scene.h"

class PortalProp;

class CutsceneIntro2 : public Scene {
    OVX_DECLARE_CLASS();

public:
    static constexpr double DURATION = 165.5; // seconds, to the close

    CutsceneIntro2();
    // The hum fades out over 0.25 s.
    ~CutsceneIntro2() override;

    void tickContents(double time, double dt) override;

    PortalProp* portal = nullptr; // a prop of backgroundLayer from 67.5 s
    SoundEmitter portalHum;

private:
    void runEvent(int index, double time, double dt);
    void runMotion(int index, double time);
};
