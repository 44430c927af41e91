#pragma once
// The egg cannon's test shot, the last scene of the opening: a giant egg
// crosses the sky and splats over a battle station, which blows up; the
// caption explains; two crowds of chickens close in on the hero while the
// cannon moves off; the screen fades to black (35.25 s).
//
// The constructor makes the hero (30 private draws for his exhaust) and the
// 175 puppets: the rear crowd's four draws each (angle, the puppet's phase,
// travel rate, rotation), then the front crowd's three (angle, phase,
// rotation), 630 in all. The music of the scene before plays on, ducked
// while the station goes.
#include "game/scenes/Scene.h"

class EggCannonProp;
class ProgressBar;
class Renderable;

class CutsceneIntro6 : public Scene {
    OVX_DECLARE_CLASS();

public:
    static constexpr double DURATION = 35.25; // seconds, to the close
    static constexpr int REAR_CROWD = 75;
    static constexpr int FRONT_CROWD = 100;

    CutsceneIntro6();

    void tickContents(double time, double dt) override;

    // Where the cannon's shot leaves it: a quarter of the front layer's
    // frame width behind the layer's place. Frame 1 of the set, not the
    // layer's skin: the layer takes its skin only in its first tick.
    Vector3 muzzlePoint() const;

    // All props of backgroundLayer.
    OvxBase* rearCrowd = nullptr;  // ChickenPuppets behind the cannon
    OvxBase* frontCrowd = nullptr; // ChickenPuppets in front of it
    EggCannonProp* cannonLayer0 = nullptr;
    EggCannonProp* cannonLayer1 = nullptr;
    Renderable* stationSprite = nullptr; // null from 10.25 s
    ProgressBar* eggBar = nullptr;       // from 1.0 s
    ProgressBar* stationBar = nullptr;   // the station's hit image
    double pluckTimer = 0.0;             // seconds since the last chicken sound
    double pluckInterval = 0.1;          // seconds
};
