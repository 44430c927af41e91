#pragma once
// A laser shot: a straight beam of the weapon level's "laser" frame with a
// flare at each end; fully opaque at first, it fades by 1 - p^2 and ends
// after 0.2 s. The flares are its children.
#include "engine/present/Renderable.h"

#include <cstdint>

class LaserBeam : public Renderable {
public:
    // A level without a frame in "laser" is a resource error.
    LaserBeam(const Vector3& position, int32_t level, float length, float angle);

    void tick(double time, double dt) override;
    // The beam, then its flares.
    void render() override;

    float widthFactor = 0.5f; // (level + 1) x 0.5
    Renderable* flareStart = nullptr;
    Renderable* flareEnd = nullptr;
};
