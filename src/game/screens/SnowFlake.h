#pragma once
// One flake of a Snowfall: where it is (x, y, z) and where in its sway
// (phase, radians in [0, 2 pi)); the drawn position is derived each tick.
#include "engine/present/Renderable.h"

class SnowFlake : public Renderable {
public:
    float phase = 0.0f;
    Vector3 place; // before the sway
};
