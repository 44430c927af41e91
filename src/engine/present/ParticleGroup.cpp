/*
 * Fills a group with particles aimed into a cone and retires the group once its children are gone.
 * The constructor and createGlints both take each particle's angle and speed from drawIntoCone and
 * hand the new particle to addChild; the constructor also draws a size and a rate for each
 * particle. tick lets the base class advance and prune the children first, so the emptiness test
 * sees this frame's survivors. spawnExplosion and spawnSmoke look up a named sheet and check it
 * before building a group with it.
 */
#include "engine/present/ParticleGroup.h"

#include "engine/present/EffectSupport.h"
#include "engine/present/FrameParticle.h"
#include "engine/present/GlintParticle.h"

ParticleGroup::ParticleGroup() = default;

ParticleGroup::ParticleGroup(int count, const Vector3& position, float minSpeed, float maxSpeed, float direction,
                             float spread, float minSize, float maxSize, uint32_t colour, Texture* spriteSheet,
                             double minRate, double maxRate)
{
    for (int i = 0; i < count; ++i) {
        // Each particle gets its own draw, so angles and speeds differ within one burst.
        const ConeDraw cone = drawIntoCone(direction, spread, minSpeed, maxSpeed);
        // The rate is drawn in single precision, as the sizes are.
        const float lowRate = static_cast<float>(minRate), highRate = static_cast<float>(maxRate);
        // Linear between the bounds: a fraction of 0.25 with rates 0.5 and 1.5 gives 0.5 + 0.25 ×
        // 1.0 = 0.75.
        const float rate = lowRate + static_cast<float>(effectRandomFraction()) * (highRate - lowRate);
        // Size uses a separate draw from rate, so a large particle is not tied to a fast one.
        const float size = minSize + static_cast<float>(effectRandomFraction()) * (maxSize - minSize);
        // The group takes the particle as a child, appended after those made before it.
        addChild(new FrameParticle(position, cone.angle, cone.speed, size, colour, spriteSheet, rate));
    }
}

ParticleGroup::~ParticleGroup() = default;

void ParticleGroup::createGlints(int count, const Vector3& position, float minSpeed, float maxSpeed, float direction,
                                 float spread, uint32_t colour, double rate)
{
    for (int i = 0; i < count; ++i) {
        const ConeDraw cone = drawIntoCone(direction, spread, minSpeed, maxSpeed);
        addChild(new GlintParticle(position, cone.angle, cone.speed, colour, rate));
    }
}

void ParticleGroup::tick(double time, double dt)
{
    // Runs the children first; testing firstChild before this would keep the group alive one frame
    // after its last particle went.
    OvxBase::tick(time, dt);
    // An empty group, including one built with a count of 0 and never given glints, marks itself
    // dead on its first tick.
    if (!firstChild)
        bDead = true;
}

ParticleGroup* spawnExplosion(int count, const Vector3& position, float minSpeed, float maxSpeed, float direction,
                              float spread, float minSize, float maxSize, uint32_t colour, double minRate,
                              double maxRate)
{
    Texture* sheet = findEffectSpriteSheet(L"explosion");
    // Checked before the group is built, so no particle is made with a sheet that fails the check.
    checkSpriteSheetHasFrames(sheet);
    return new ParticleGroup(count, position, minSpeed, maxSpeed, direction, spread, minSize, maxSize, colour, sheet,
                             minRate, maxRate);
}

ParticleGroup* spawnSmoke(int count, const Vector3& position, float minSpeed, float maxSpeed, float direction,
                          float spread, float minSize, float maxSize, uint32_t colour, double minRate, double maxRate)
{
    Texture* sheet = findEffectSpriteSheet(L"smoke");
    checkSpriteSheetHasFrames(sheet);
    return new ParticleGroup(count, position, minSpeed, maxSpeed, direction, spread, minSize, maxSize, colour, sheet,
                             minRate, maxRate);
}
