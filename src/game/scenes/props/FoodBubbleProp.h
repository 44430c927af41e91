#pragma once
// A food item of the story scenes floating in a bubble: it bobs 6 units once
// a second under its home position, the bubble (1.5 times the food's larger
// side) with it. The food is one of the frames of "food", drawn at random.
#include "engine/present/Renderable.h"

class FoodBubbleProp : public Renderable {
public:
    // Two private draws: the phase, then the frame. Fatal when "food" has no
    // frames or "bubble:0" has no height.
    FoodBubbleProp();
    ~FoodBubbleProp() override;

    // The base tick does not run.
    void tick(double time, double dt) override;
    // The food, then the bubble over it.
    void render() override;

    Vector3 home;
    Renderable bubble;
    float phase = 0.0f; // [0, 1), one cycle per second
};
