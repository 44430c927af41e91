#pragma once
// The victory, first scene of the ending: the beaten egg cannon shakes three
// times with a rumble, sparks at its side, then bursts apart in half a second
// of sparks, debris and flame while the view rolls; the pieces vanish, the
// victory music starts and the hero speeds away (31.0 s).
//
// The constructor makes the hero (30 private draws for his exhaust) and
// nothing else that draws. No music of its own: what plays goes on until
// the timeline switches to "musicWin".
#include "engine/present/Math3D.h"
#include "game/scenes/Scene.h"

class EggCannonProp;

class CutsceneWin1 : public Scene {
    OVX_DECLARE_CLASS();

public:
    static constexpr double DURATION = 31.0; // seconds, to the close

    CutsceneWin1();

    void tickContents(double time, double dt) override;

    // The shaken place of both cannon layers at window progress u of a
    // window whose phase turns k times u radians: one unit at the start,
    // dying away linearly.
    static Vector3 shakeOffset(float u, float k);

    // Props of backgroundLayer; flagged dead at 16 s and not used after the
    // bursts.
    EggCannonProp* cannonBack = nullptr;
    EggCannonProp* cannonFront = nullptr;
    double burstTimer = 0.05;   // seconds since the last burst; the first comes at once
    double burstInterval = 0.05; // seconds
    Vector3 cannonHome;
};
