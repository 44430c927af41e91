#pragma once
// A burning spark: flies under gravity for one life and drops a smoke puff
// and a glow every 0.075 s along its path. It draws nothing itself; its two
// holders draw the trail, all puffs before all glows (glows newest first).
// Once past its life it stops and ends when the trail has ended.
#include "engine/core/OvxBase.h"
#include "engine/present/Math3D.h"

#include <cstdint>

class SparkParticle : public OvxBase {
public:
    // Colours ARGB; `life` is age per second; `speed` units per unit of age.
    SparkParticle(const Vector3& position, float size, uint32_t glowStart, uint32_t glowEnd, uint32_t smokeStart,
                  uint32_t smokeEnd, double life, double timeOffset, float angle, float speed);

    void tick(double time, double dt) override;

    OvxBase* smokeHolder = nullptr; // first child
    OvxBase* glowHolder = nullptr;  // second child
    double emitTimer = 0.075;
    double emitInterval = 0.075; // seconds
    Vector3 position;
    Vector3 previousPosition;
    Vector3 velocity;
    double lifeRate = 1.0;
    float size = 1.0f;
    uint32_t glowStart = 0, glowEnd = 0, smokeStart = 0, smokeEnd = 0;
};
