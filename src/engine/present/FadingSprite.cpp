/*
 * Times a drawable node by seconds: its base state and children tick every frame, while the node
 * itself first waits out its delay, then moves its alpha byte through fade-in, hold and fade-out,
 * and marks itself dead once its age reaches its life.
 */
#include "engine/present/FadingSprite.h"

#include <algorithm>

FadingSprite::FadingSprite() = default;

void FadingSprite::tick(double time, double dt)
{
    OvxBase::tick(time, dt);
    if (delay > 0.0) {
        delay -= dt;
        if (delay > 0.0)
            return;
    }
    if (!(life > age)) {
        bDead = true;
        return;
    }
    age += dt;
    double a = 0.0;
    if (fadeIn > 0.0 && fadeIn > age) {
        a = age / fadeIn;
    } else if (fadeOut > 0.0 && age > life - fadeOut) {
        a = (life - age) / fadeOut;
    } else {
        color = (color & 0x00FFFFFFu) | 0xFF000000u;
        return;
    }
    const float f = std::clamp(static_cast<float>(a), 0.0f, 1.0f);
    // For example, fadeIn 0.5 at age 0.25 gives f 0.5 and an alpha of 127 (0x7F).
    color = (color & 0x00FFFFFFu) | static_cast<uint32_t>(static_cast<int>(f * 255.0)) << 24;
}

void FadingSprite::render()
{
    if (delay > 0.0)
        return;
    Renderable::render();
    // The drawable node draws itself only; the children follow.
    OvxBase::render();
}
