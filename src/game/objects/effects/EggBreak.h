#pragma once
// An egg's break animation ("eggBreak"), played once in 0.67 to 1.33 s; it
// shows its last frame in the tick its progress reaches 1 and then ends. It
// has no skin before its first tick.
#include "engine/present/Renderable.h"

class Texture;

class EggBreak : public Renderable {
public:
    explicit EggBreak(const Vector3& position);

    void tick(double time, double dt) override;

    Texture* sheet = nullptr;
    float progress = 0.0f;
    float rate = 1.0f; // progress per second
};
