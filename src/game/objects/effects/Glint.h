#pragma once
// A twinkle ("glint:0") that swells and shrinks once over 1 to 2 s while
// turning 5 radians, then ends.
#include "engine/present/Renderable.h"

class Glint : public Renderable {
public:
    explicit Glint(const Vector3& position);

    void tick(double time, double dt) override;

    float progress = 0.0f;
    float rate = 1.0f; // progress per second
};
