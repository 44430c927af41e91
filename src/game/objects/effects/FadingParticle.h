#pragma once
// A streak that flies along its rotation, bends towards -y, grows to its
// length cap at mid-life and shrinks away; it ends past age 1. Its length is
// measured in sprite widths: without a sprite, or with one of no width, it
// keeps a length of 0.
#include "engine/present/Renderable.h"

class FadingParticle : public Renderable {
public:
    // `life` is age per second; `speed` distance per unit of age.
    FadingParticle(Skin* sprite, const Vector3& position, float speed, float thickness, double life, float angle);

    void tick(double time, double dt) override;

    double lifeRate = 1.0;
    float thickness = 1.0f;
    float speed = 0.0f;
    float turnRate = 0.0f; // radians per unit of age
    float lengthCap = 0.0f;
};
