/*
 * Moves a glint along an eased-out line while it spins and shrinks, ending it once its life
 * progress passes 1.
 */
#include "engine/present/GlintParticle.h"

#include "engine/present/EffectSupport.h"

#include <algorithm>
#include <cmath>

GlintParticle::GlintParticle(const Vector3& position, float angle, float speed, uint32_t colour, double rate_)
    : start(position), end(position + Vector3{std::cos(angle) * speed, std::sin(angle) * speed, 0.0f}),
      rate(rate_)
{
    color = colour;
    bSkipVisibility = true;
    spin = static_cast<float>(effectRandomFraction() * EFFECT_TWO_PI);
    pSkin = findEffectSkin(L"glint:0");
}

GlintParticle::~GlintParticle() = default;

void GlintParticle::tick(double time, double dt)
{
    OvxBase::tick(time, dt);
    const float p = static_cast<float>(rate * timeInState);
    if (p > 1.0f) {
        bDead = true;
        return;
    }
    // Spin grows by 4 * rate radians per second, so it turns 4 radians over the 1 / rate seconds
    // of life.
    spin += static_cast<float>(dt * 4.0 * rate);
    // Scale falls as 1.5 * (1 - p²): p = 0.5 gives 1.125, and p = 1 gives 0.
    const float s = 1.5f * (1.0f - p * p);
    const float c = std::clamp(p, 0.0f, 1.0f);
    const float e = 1.0f - (1.0f - c) * (1.0f - c);
    position = start + (end - start) * e;
    rotation = {0.0f, 0.0f, spin};
    scale = {s, s, 1.0f};
    update();
}
