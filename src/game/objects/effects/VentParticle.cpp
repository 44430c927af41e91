/*
 * Moves a vent puff from its spawn point towards a point `speed` units away along `angle`, easing
 * out, while it circles that moving centre and shrinks. The constructor fixes the path and a
 * random starting swirl angle; each tick derives the whole pose from age = lifeRate × time in
 * state.
 */
#include "game/objects/effects/VentParticle.h"

#include "engine/present/EffectSupport.h"
#include "game/objects/effects/EffectMath.h"

#include <algorithm>

VentParticle::VentParticle(const Vector3& position_, uint32_t colour, double life, float speed, float angle)
    : lifeRate(life)
{
    startPosition = position_;
    endPosition = startPosition + effectDirection(angle) * speed;
    color = colour;
    bSkipVisibility = true;
    swirlPhase = static_cast<float>(EFFECT_TWO_PI * (effectRandomFraction()));
    pSkin = findEffectSkin(L"particleVent:0");
    position = startPosition;
    update();
}

void VentParticle::tick(double time, double dt)
{
    Renderable::tick(time, dt);
    // lifeRate is a rate, not a length of life: with lifeRate 0.5 the age reaches 1 after 2 s, and
    // the first tick past that marks the puff dead.
    const float age = static_cast<float>(lifeRate * timeInState);
    if (age > 1.0f) {
        bDead = true;
        return;
    }
    swirlPhase += static_cast<float>(4.0 * lifeRate * dt);
    const float c = 1.0f - std::clamp(age, 0.0f, 1.0f);
    // Ease-out: at age 0.5, c = 0.5 and e = 0.75, so the centre has covered three quarters of its
    // path.
    const float e = 1.0f - c * c;
    const Vector3 centre = startPosition + (endPosition - startPosition) * e;
    position = centre + effectDirection(swirlPhase) * (20.0f * age);
    const float k = 1.0f - age * age;
    scale = {k, k, 1.0f};
    update();
}
