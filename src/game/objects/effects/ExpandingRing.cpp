/*
 * Builds the ring skin once, then each tick turns the elapsed fraction of life into an outer
 * radius, an inner radius and an alpha, and marks the ring dead once speed times time in state
 * reaches 1.
 */
#include "game/objects/effects/ExpandingRing.h"

#include "engine/present/SegmentedQuad.h"
#include "game/objects/effects/EffectMath.h"

#include <algorithm>

ExpandingRing::ExpandingRing(Quad* source, const Vector3& position_, uint32_t colour, float radius_,
                             double innerDelay_, double speed_)
    : ringRadius(radius_), innerDelay(innerDelay_), speed(speed_)
{
    bOwnsSkin = true;
    auto* ring = new SegmentedQuad(SegmentedQuad::RING, effectHighDetail() ? 64 : 32);
    ring->copyTextureRing(source, 6.0f); // the texture runs six times around
    pSkin = ring;
    position = position_;
    update();
    color = colour;
}

void ExpandingRing::tick(double time, double dt)
{
    Renderable::tick(time, dt);
    // Reversing comes after the dead check, so a reversed ring still ends when speed times time
    // reaches 1, with t then near 0.
    double t = speed * timeInState;
    if (t >= 1.0)
        bDead = true;
    if (bReverse)
        t = 1.0 - t;
    // The inner edge starts once t passes innerDelay and reaches the outer one at t 1: with
    // innerDelay 0.25 and t 0.5, h is 0.25 / 0.75 = 1/3 while o is 0.5.
    const double h = innerDelay < 1.0 ? std::clamp((t - innerDelay) / (1.0 - innerDelay), 0.0, 1.0) : 0.0;
    const double o = std::clamp(t, 0.0, 1.0);
    double outer, inner;
    if (bEaseOut) {
        outer = ringRadius * (1.0 - (1.0 - o) * (1.0 - o));
        inner = ringRadius * (1.0 - (1.0 - h) * (1.0 - h));
    } else {
        outer = ringRadius * o;
        inner = ringRadius * h;
    }
    static_cast<SegmentedQuad*>(pSkin)->setRing(static_cast<float>(outer), static_cast<float>(inner));
    // Alpha falls with the square of o: at o 0.5 it is 255 x 0.75, truncated to 191; at o 1 it is
    // 0.
    color = withAlpha(color, static_cast<uint32_t>(255.0 * (1.0 - o * o)));
}
