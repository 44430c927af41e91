#pragma once
// A droid of the story scenes bobbing 6 units (times `scaleFactor`) once a
// second under its home position, its engine flame running through the
// frames of "droidEngine" twice a second. The flame follows the droid and
// takes its colour, so fading the droid fades the flame.
#include "engine/present/Renderable.h"

class Texture;

class DroidEngineProp : public Renderable {
public:
    // Two private draws: the flame's phase, then the bob's.
    DroidEngineProp();
    ~DroidEngineProp() override;

    // The base tick does not run.
    void tick(double time, double dt) override;
    // The droid, then the flame over it.
    void render() override;

    Vector3 home;
    Renderable flame;
    Texture* flameFrames = nullptr;
    float flamePhase = 0.0f; // [0, 1), two cycles per second
    float bobPhase = 0.0f;   // [0, 1), one cycle per second
    float scaleFactor = 1.0f; // on the bob; set with the droid's scale
};
