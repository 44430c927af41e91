#pragma once
// A particle that flies from its spawn point and plays the frames of a
// sprite sheet over its life (explosions, smoke). Placed in world
// coordinates, never culled; it has no skin and keeps the default position
// until its first tick.
#include "engine/present/Renderable.h"

class Texture;

class FrameParticle : public Renderable {
public:
    // `angle` in radians; the flight ends `speed` units from `position`.
    // `rate` is life per second: the particle lives 1 / rate seconds. A sheet
    // without frames is a resource error.
    FrameParticle(const Vector3& position, float angle, float speed, float size, uint32_t colour,
                  Texture* spriteSheet, double rate);
    ~FrameParticle() override;

    // Eases out along the flight, shows the frame of its progress, and ends
    // itself once its progress passes 1.
    void tick(double time, double dt) override;

    Texture* spriteSheet = nullptr; // not owned
    Vector3 start;
    Vector3 end;
    double rate = 0.0; // 1/s
};
