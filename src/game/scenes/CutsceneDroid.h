#pragma once
// The epilogue, last scene of the ending, without a word: the music fades, a
// droid glides in, changes its pose, flashes and beeps, then drifts off while
// a swarm of 75 droids streams past beeping; the screen fades to black and
// the scene closes at 13.1 s.
//
// The constructor draws twice (the lead droid's flame and bob). The swarm
// takes four private draws a droid at 8.1 s, each beep one more.
#include "game/scenes/Scene.h"

class DroidEngineProp;

class CutsceneDroid : public Scene {
    OVX_DECLARE_CLASS();

public:
    static constexpr double DURATION = 13.1; // seconds, to the close
    static constexpr int SWARM_SIZE = 75;

    CutsceneDroid();

    void tickContents(double time, double dt) override;

    DroidEngineProp* leadDroid = nullptr; // a prop of backgroundLayer
    OvxBase* swarm = nullptr;             // in backgroundLayer; owns the swarm's droids
    double nextBeepTime = 0.0;            // scene seconds
};
