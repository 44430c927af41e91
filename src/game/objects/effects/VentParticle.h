#pragma once
// A vent puff: eases out along its path while circling it on a radius that
// grows by 20 units over its life, shrinking away; it ends past age 1.
#include "engine/present/Renderable.h"

#include <cstdint>

class VentParticle : public Renderable {
public:
    VentParticle(const Vector3& position, uint32_t colour, double life, float speed, float angle);

    void tick(double time, double dt) override;

    Vector3 startPosition;
    Vector3 endPosition;
    double lifeRate = 1.0;
    float swirlPhase = 0.0f; // radians
};
