#pragma once
// One ray of the exploding planet: over progress p from 0 to 1 (at `rate` per
// second) it lengthens to its final scale while its width swells and closes,
// fades in over the first quarter and out over the last, then ends itself.
#include "engine/present/Renderable.h"

class LightShard : public Renderable {
public:
    LightShard(const Vector3& position, float finalScale, double rate);

    // The base tick does not run; past p = 1 the shard is flagged dead.
    void tick(double time, double dt) override;

    float finalScale = 1.0f; // S
    double rate = 1.0;       // progress per second
    float progress = 0.0f;   // p
};
