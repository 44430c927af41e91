#pragma once
// One puff of an ExhaustEmitter's pool; the emitter moves and recycles it.
#include "engine/present/Renderable.h"

class ExhaustParticle : public Renderable {
public:
    float age = 0.0f; // 0 to 1
    Vector3 velocity; // units per second
    float rate = 4.0f; // age per second
};
