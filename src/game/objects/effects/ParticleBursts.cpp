/*
 * Spawns particles into a caller's group with the effect random draws: each function rolls every
 * particle's angle inside angle plus or minus half the spread, ties its speed and size to one
 * shared draw, and adds it as a child. Spark colours come from a fixed scheme table and debris
 * sheets from a name table indexed by type.
 */
#include "game/objects/effects/ParticleBursts.h"

#include "engine/present/EffectSupport.h"
#include "engine/present/ParticleGroup.h"
#include "game/objects/effects/Debris.h"
#include "game/objects/effects/EffectMath.h"
#include "game/objects/effects/FadingParticle.h"
#include "game/objects/effects/SmokeParticle.h"
#include "game/objects/effects/SparkParticle.h"
#include "game/objects/effects/VentParticle.h"

#include <cmath>

namespace {

// The four colours handed to every SparkParticle of one scheme.
struct SparkScheme {
    uint32_t glowStart, glowEnd, smokeStart, smokeEnd;
};
constexpr SparkScheme SPARK_SCHEMES[] = {
    {0xFFFFFFFF, 0x00FFFF80, 0xFF606060, 0xFFCCCCCC}, {0xFFFF8080, 0x00FFFF80, 0xFFFFFF00, 0xFF800000},
    {0xFFFFFFFF, 0x00FF0000, 0xFFFF0000, 0xFFFFFF00}, {0xFFFFFFFF, 0x00FFFFFF, 0xFFFF4000, 0xFFCC0000},
    {0xFFFFFFFF, 0x00FFFFFF, 0xFF0040FF, 0xFF0000FF}, {0xFFFFFFFF, 0x00FFFFFF, 0xFFFF00FF, 0xFF8000FF},
    {0xFFFFFFFF, 0x00FFFFFF, 0xFF00FF00, 0xFF00FF00},
};

// Sheet names for types 0 to 6; types 5 and 6 share a sheet, and 6 differs only by the tint
// createDebris gives it.
constexpr const wchar_t* DEBRIS_SHEETS[] = {L"debrisNut",    L"debrisScrew",    L"debrisPanel",
                                            L"debrisGlass",  L"debrisGlass2",   L"debrisEggshell",
                                            L"debrisEggshell"};

} // namespace

Texture* pickDebrisSkin(int type)
{
    switch (type) {
    case 7:
        // Random types: 7 picks 0 to 2, 8 picks 3 or 4, and 9 picks 0 to 5.
        type = static_cast<int>(effectDraw() % 3);
        break;
    case 8:
        type = 3 + static_cast<int>(effectDraw() % 2);
        break;
    case 9:
        type = static_cast<int>(effectDraw() % 6);
        break;
    default:
        break;
    }
    // Types outside 0 to 6, negatives included, give null rather than reading past the table.
    if (type < 0 || type > 6)
        return nullptr;
    return findEffectSpriteSheet(DEBRIS_SHEETS[type]);
}

ParticleGroup* createDebris(ParticleGroup* group, int type, int count, const Vector3& position, float angle,
                            float spread, float speedA, float speedB, float scaleA, float scaleB, bool bFade,
                            double rate, double timeOffset)
{
    for (int i = 0; i < count; ++i) {
        const float u1 = static_cast<float>(effectRandomFraction());
        const float u2 = static_cast<float>(effectRandomFraction());
        // With spread 1, u2 0.9 gives angle + 0.4.
        const float a = angle + (u2 - 0.5f) * spread;
        // One draw u1 sets both: as it goes from 0 to 1, speed runs from speedB to speedA while
        // scale runs from scaleA to scaleB.
        const float speed = speedB + (speedA - speedB) * u1;
        const float scale = scaleA + (scaleB - scaleA) * u1;
        // The sheet is picked per piece, so types 7 to 9 mix sheets within one burst.
        Texture* sheet = pickDebrisSkin(type);
        auto* piece = new DebrisPiece(sheet, position, speed, scale, bFade, rate, timeOffset, a);
        if (type == 6)
            piece->color = 0xFFFF8000;
        group->addChild(piece);
    }
    return group;
}

ParticleGroup* createSparks(ParticleGroup* group, Texture* debrisSheet, int count, const Vector3& position,
                            float angle, float spread, float speedA, float speedB, float sizeA, float sizeB, int scheme,
                            double life, double timeOffset)
{
    // A scheme outside 0 to 6 falls back to scheme 0.
    const SparkScheme& c = SPARK_SCHEMES[scheme >= 0 && scheme <= 6 ? scheme : 0];
    for (int i = 0; i < count; ++i) {
        const float u1 = static_cast<float>(effectRandomFraction());
        // k runs from 1 down to 0.25, weighted towards 1: u1 0.5 gives k 0.8125, so most sparks
        // sit near speedA, sizeA and their full life.
        const float k = 1.0f - 0.75f * u1 * u1;
        const float u2 = static_cast<float>(effectRandomFraction());
        const float a = angle + (u2 - 0.5f) * spread;
        const float speed = speedB + (speedA - speedB) * k;
        const float size = sizeA + (sizeB - sizeA) * k;
        // k 0.25 leaves 0.4375 of life; k 1 the whole of it.
        const double sparkLife = life * (0.25 + 0.75 * k);
        group->addChild(new SparkParticle(position, size, c.glowStart, c.glowEnd, c.smokeStart, c.smokeEnd, sparkLife,
                                          timeOffset, a, speed));
        // The debris piece shares the spark's speed, size, life, delay and angle, so it travels
        // with it.
        if (debrisSheet)
            group->addChild(new DebrisPiece(debrisSheet, position, speed, size, true, sparkLife, timeOffset, a));
    }
    return group;
}

ParticleGroup* createSpriteBurst(ParticleGroup* group, Skin* sprite, int count, const Vector3& position, float angle,
                                 float spread, float speedA, float speedB, float thicknessA, float thicknessB,
                                 double life)
{
    for (int i = 0; i < count; ++i) {
        float a = angle + (static_cast<float>(effectRandomFraction()) - 0.5f) * spread;
        // Angles in the lower half move pi/8 away from straight down (3 pi/2): 4.8 becomes about
        // 5.19 and 4.6 about 4.21.
        if (spread < EFFECT_TWO_PI) {
            if (a > 3.0f * EFFECT_PI / 2.0f)
                a += EFFECT_PI / 8.0f;
            else if (a > EFFECT_PI)
                a -= EFFECT_PI / 8.0f;
        }
        const float u2 = static_cast<float>(effectRandomFraction());
        // f = u2 squared favours small values: u2 0.5 gives f 0.25, so most streaks stay near
        // speedA and thicknessA.
        const float f = u2 * u2;
        const float speed = speedA + (speedB - speedA) * f;
        const float thickness = thicknessA + (thicknessB - thicknessA) * f;
        // This is age per second, so f 1 halves it and the fastest streaks live twice as long as
        // the slowest.
        const double rate = life * (1.0 - 0.5 * f);
        group->addChild(new FadingParticle(sprite, position, speed, thickness, rate, a));
    }
    return group;
}

ParticleGroup* createVentBurst(ParticleGroup* group, int count, const Vector3& position, float minSpeed,
                               float maxSpeed, float angle, float spread, uint32_t colour, double life)
{
    for (int i = 0; i < count; ++i) {
        // v in [-1, 1] places the particle across the fan, the centre at v 0.
        const float v = 2.0f * static_cast<float>(effectRandomFraction()) - 1.0f;
        const float a = angle + 0.5f * spread * v;
        float speed = minSpeed + (maxSpeed - minSpeed) * static_cast<float>(effectRandomFraction());
        // In a partial fan the speed falls as cos(v x pi/2): full at the centre, zero at the
        // edges, about 0.71 at v 0.5.
        if (spread < EFFECT_TWO_PI)
            speed *= std::cos(v * EFFECT_HALF_PI);
        group->addChild(new VentParticle(position, colour, life, speed, a));
    }
    return group;
}

ParticleGroup* createSmoke(ParticleGroup* group, const Vector3& position, float minSpeed, float maxSpeed, float angle,
                           float spread, float sizeMin, float sizeMax, double lifeMin, double lifeMax)
{
    // One draw each for angle, speed, life and size; the "smoke" sheet is looked up on each call.
    const float v = 2.0f * static_cast<float>(effectRandomFraction()) - 1.0f;
    const float a = angle + 0.5f * spread * v;
    const float speed = minSpeed + (maxSpeed - minSpeed) * static_cast<float>(effectRandomFraction());
    Texture* sheet = findEffectSpriteSheet(L"smoke");
    const double life = lifeMin + (lifeMax - lifeMin) * effectRandomFraction();
    const float size = sizeMin + (sizeMax - sizeMin) * static_cast<float>(effectRandomFraction());
    group->addChild(new SmokeParticle(position, size, sheet, life, speed, a));
    return group;
}
