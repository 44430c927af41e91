#pragma once
// The eleventh chapter: beside a yellow-glowing sun a portal opens, the hero
// spins out of it, looks about with two half turns, cheers, looks about again
// with four whistles, wonders which way to go, and the screen and the music
// fade out.
#include "game/scenes/PortalArrivalScene.h"

class CutsceneMilkyWay : public PortalArrivalScene {
    OVX_DECLARE_CLASS();

public:
    CutsceneMilkyWay();

    void tickContents(double time, double dt) override;
};
