#pragma once
// A shock-wave ring: its outer edge runs out to `radius` over the life, its
// inner edge follows after the inner delay and catches up at the end while
// the ring fades; reversed, it closes in and fades in. It owns its ring skin
// (32 segments at Low detail, 64 at High) and ends when its life is over.
#include "engine/present/Renderable.h"

#include <cstdint>

class Quad;

class ExpandingRing : public Renderable {
public:
    // `innerDelay` is a fraction of the life (1 or more keeps the inner edge
    // at the centre); `speed` is life per second.
    ExpandingRing(Quad* source, const Vector3& position, uint32_t colour, float radius, double innerDelay,
                  double speed);

    void tick(double time, double dt) override;

    bool bReverse = false;
    bool bEaseOut = false;
    float ringRadius = 0.0f;
    double innerDelay = 0.0;
    double speed = 1.0;
};
