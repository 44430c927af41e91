#pragma once
// A chicken of the story scenes that hops on its base point once a second:
// up to 2 units high at the half second, running its frames forward on the
// way up and back on the way down. Its phase is one private draw, so a flock
// does not hop in step.
#include "engine/present/Renderable.h"

class Texture;

class ChickenPuppet : public Renderable {
public:
    explicit ChickenPuppet(const Vector3& position);

    // The hop; the base tick does not run.
    void tick(double time, double dt) override;

    Vector3 home;        // where it was made
    Vector3 basePosition; // where it hops
    // Free for the scenes that pull a puppet from home towards a target; the
    // puppet never reads them.
    double travelRate = 1.0;
    float travelProgress = 0.0f;
    Texture* frames = nullptr;
    float phase = 0.0f; // [0, 1), one cycle per second
};
