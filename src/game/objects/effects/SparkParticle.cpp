/*
 * Flies a spark under gravity, measuring movement in age units rather than seconds. At a fixed
 * interval it spawns a smoke puff and a glow into its two child holders, with colours blended from
 * start to end by age. After age 1 it stops moving and emitting, and it dies only once both
 * holders have emptied.
 */
#include "game/objects/effects/SparkParticle.h"

#include "engine/present/ParticleGroup.h"
#include "game/objects/effects/EffectMath.h"

#include <cmath>

SparkParticle::SparkParticle(const Vector3& position_, float size_, uint32_t glowStart_, uint32_t glowEnd_,
                             uint32_t smokeStart_, uint32_t smokeEnd_, double life, double timeOffset, float angle,
                             float speed)
    : lifeRate(life), size(size_), glowStart(glowStart_), glowEnd(glowEnd_), smokeStart(smokeStart_),
      smokeEnd(smokeEnd_)
{
    smokeHolder = new OvxBase();
    addChild(smokeHolder);
    glowHolder = new OvxBase();
    addChild(glowHolder);
    velocity = effectDirection(angle) * speed;
    // timeOffset starts the spark further along its velocity, which staggers sparks created
    // together.
    position = position_ + velocity * static_cast<float>(timeOffset);
    previousPosition = position;
}

void SparkParticle::tick(double time, double dt)
{
    OvxBase::tick(time, dt);
    const double age = lifeRate * timeInState;
    // Converts dt into age units, so gravity and speed act per unit of age.
    const float s = static_cast<float>(lifeRate * dt);
    if (age > 1.0) {
        if (!smokeHolder->firstChild && !glowHolder->firstChild)
            bDead = true;
        return;
    }
    velocity.y -= EFFECT_GRAVITY * s;
    position = position + velocity * s;
    // The heading comes from the actual displacement this tick, and the trail is aimed backwards
    // from it.
    const float heading = std::atan2(position.y - previousPosition.y, position.x - previousPosition.x);
    previousPosition = position;

    // emitTimer starts at the interval, so the first tick that moves the spark also emits.
    emitTimer += dt;
    if (emitTimer < emitInterval)
        return;
    emitTimer = 0.0;
    const float a = static_cast<float>(age);
    const uint32_t smokeColour = blendChannels(smokeStart, smokeEnd, a);
    const uint32_t glowColour = blendChannels(glowStart, glowEnd, a);
    const float w = size;
    const float puffBase = 2.0f * w + 2.0f, glowBase = w + 1.0f;
    // Both sizes shrink quadratically with age. Puffs go from w(2w + 2) to 2w and glows from w(w +
    // 1) to 0.5w; with w = 2 a puff goes from 12 to 4.
    const float puffSize = w * (puffBase + (2.0f - puffBase) * a * a);
    const float glowSize = w * (glowBase + (0.5f - glowBase) * a * a);
    const float back = heading + EFFECT_PI;
    // Puffs wobble around the backward direction by up to w radians, following cos(8t).
    const float puffDirection = back + w * std::cos(8.0f * static_cast<float>(timeInState));
    smokeHolder->addChild(spawnSmoke(1, position, 50, 50, puffDirection, EFFECT_PI / 4, puffSize, puffSize,
                                     smokeColour, lifeRate, lifeRate));
    // addChildFirst keeps the newest glow at the front of its holder.
    glowHolder->addChildFirst(spawnExplosion(1, position, 1, 1, back, EFFECT_PI / 4, glowSize, glowSize, glowColour,
                                             4.0 * lifeRate, 4.0 * lifeRate));
}
