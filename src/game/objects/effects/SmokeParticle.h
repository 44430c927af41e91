#pragma once
// A flame streak: eases out along its path, stretched six times along it at
// first, turning from yellow through red to dark grey; it ends past age 1.
#include "engine/present/Renderable.h"

class Texture;

class SmokeParticle : public Renderable {
public:
    SmokeParticle(const Vector3& position, float size, Texture* sheet, double life, float speed, float angle);

    void tick(double time, double dt) override;

    // The colour at `age` (alpha 255).
    static uint32_t colourAt(float age);

    Texture* sheet = nullptr;
    Vector3 startPosition;
    Vector3 endPosition;
    double lifeRate = 1.0;
    float size = 1.0f;
};
