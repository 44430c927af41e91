#pragma once
// The egg cannon: the hero spins out of an open portal beside the giant
// cannon, the portal closes, three bubbles speak for him, then a red energy
// pull grows, a rumble rises in pitch, the cannon shakes ever harder and the
// hero flees; the screen fades to black (28.1 s).
//
// The hero is the first speaker from 2.1 s, linked between the cannon's two
// layers. The egg cannon's music of the scene before plays on.
#include "game/objects/SoundEmitter.h"
#include "game/scenes/Scene.h"

class EggCannonProp;
class PortalProp;

class CutsceneIntro5 : public Scene {
    OVX_DECLARE_CLASS();

public:
    static constexpr double DURATION = 28.1;    // seconds, to the close
    static constexpr double SHAKE_START = 20.1; // seconds

    CutsceneIntro5();
    // Both sounds fade out over 0.25 s.
    ~CutsceneIntro5() override;

    void tickContents(double time, double dt) override;

    // The cannon's offset from its place at scene time `time`: amplitude
    // 3 x clamp((time - 20.1) / 8, 0, 1), two shakes in x and y.
    static Vector3 shakeOffset(double time);

    PortalProp* portal = nullptr; // props of backgroundLayer
    SoundEmitter portalHum;
    SoundEmitter rumble;
    EggCannonProp* cannonLayer0 = nullptr;
    EggCannonProp* cannonLayer1 = nullptr;
};
