#pragma once
// The burger outlet of the story scenes: its sign flashes through the three
// frames of "spaceBurger", sixteen frames per second of scene time. The scene
// places and scales it.
#include "engine/present/Renderable.h"

class Texture;

class SpaceBurgerProp : public Renderable {
public:
    SpaceBurgerProp();

    // Frame trunc(time x 16) mod 3; the base tick does not run.
    void tick(double time, double dt) override;

    Texture* frames = nullptr;
};
