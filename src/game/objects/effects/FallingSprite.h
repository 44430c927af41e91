#pragma once
// A thrown fragment that spins and falls under gravity; it ends once it was
// not visible at its last drawing.
#include "engine/present/Renderable.h"

class FallingSprite : public Renderable {
public:
    // `velocity` in units per second.
    FallingSprite(const Vector3& position, const Vector3& velocity, Skin* sprite);

    void tick(double time, double dt) override;

    Vector3 velocity;
    float spin = 0.0f; // radians per second
};
