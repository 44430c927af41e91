#pragma once
// One spark of an ExhaustSpaceship's pool; the exhaust moves and recycles it.
#include "engine/present/Renderable.h"

#include <cstdint>

class ExhaustSpaceshipParticle : public Renderable {
public:
    float age = 0.0f;
    uint32_t startAlpha = 255;
    Vector3 startPosition;
    Vector3 endPosition;
    float rate = 1.3f; // age per second
};
