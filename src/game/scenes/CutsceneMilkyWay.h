#pragma once
// The eleventh chapter: beside a yellow-glowing sun a portal opens, the hero
// spins out of it, looks about with two half turns, cheers, looks about again
// with four whistles, wonders which way to go, and the screen and the music
// fade out.
#include "game/objects/SoundEmitter.h"
#include "game/scenes/Scene.h"

class PortalProp;

class CutsceneMilkyWay : public Scene {
    OVX_DECLARE_CLASS();

public:
    CutsceneMilkyWay();
    // The hum fades out over 0.25 s with its emitter.
    ~CutsceneMilkyWay() override;

    void tickContents(double time, double dt) override;

    PortalProp* portal = nullptr; // a prop of backgroundLayer from 1.1 s
    SoundEmitter hum;
};
