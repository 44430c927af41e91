#pragma once
// The homecoming, second scene of the ending: captions congratulate while
// the camera pans over the hero's long flight past the Earth to a burger
// outlet; the hero answers, turns away and back, repeats his order from the
// opening with ever shorter pauses, the last beeps die away and the music
// fades (113.6 s).
//
// The constructor makes the hero (30 private draws for his exhaust). The
// scene's music is "musicWin": it plays on from the victory, or starts when
// the victory was cut short before it.
#include "game/scenes/Scene.h"

class Renderable;

class CutsceneWin2 : public Scene {
    OVX_DECLARE_CLASS();

public:
    static constexpr double DURATION = 113.6; // seconds, to the close

    CutsceneWin2();

    void tickContents(double time, double dt) override;

    Renderable* earth = nullptr; // a prop of backgroundLayer
};
