#pragma once
// A spinning, shrinking glint ("glint:0") that flies from its spawn point.
// Placed in world coordinates, never culled.
#include "engine/present/Renderable.h"

class GlintParticle : public Renderable {
public:
    // `angle` in radians; `rate` is life per second.
    GlintParticle(const Vector3& position, float angle, float speed, uint32_t colour, double rate);
    ~GlintParticle() override;

    // Turns through 4 radians over its life while its scale falls from 1.5
    // to 0; ends itself once its progress passes 1.
    void tick(double time, double dt) override;

    Vector3 start;
    Vector3 end;
    double rate = 0.0; // 1/s
    float spin = 0.0f; // radians, the current roll
};
