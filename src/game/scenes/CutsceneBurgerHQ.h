#pragma once
// The tenth chapter: beside a green-glowing sun and a storage field of seven
// giant space burgers a portal opens, the hero spins out of it and recites
// the burger company's slogans; a supply droid glides in while a row of food
// bubbles drifts past and pops, rises, and leaves; the screen and the music
// fade out.
#include "game/scenes/PortalArrivalScene.h"

class DroidEngineProp;

class CutsceneBurgerHQ : public PortalArrivalScene {
    OVX_DECLARE_CLASS();

public:
    static constexpr int NUM_BUBBLES = 32;

    CutsceneBurgerHQ();

    void tickContents(double time, double dt) override;

    OvxBase* bubbleGroup = nullptr;   // child of backgroundLayer holding the food bubbles
    DroidEngineProp* droid = nullptr; // a prop of backgroundLayer from 107.1 s

private:
    // Drifts every bubble not yet popped left by 150 units a second; one
    // that crosses x = 0 pops.
    void driftBubbles(double dt);
};
