/*
 * Moves a flame streak from a start point towards an end point fixed by angle and speed. Each tick
 * derives colour, stretch, position and sprite frame from its age, which is lifeRate times
 * timeInState, and marks it dead once age passes 1. The constructor computes both end points, so
 * tick only interpolates between them.
 */
#include "game/objects/effects/SmokeParticle.h"

#include "engine/present/Texture.h"
#include "game/objects/effects/EffectMath.h"

SmokeParticle::SmokeParticle(const Vector3& position_, float size_, Texture* sheet_, double life, float speed,
                             float angle)
    : sheet(sheet_), lifeRate(life), size(size_)
{
    startPosition = position_;
    endPosition = startPosition + effectDirection(angle) * speed;
    position = startPosition;
    rotation.z = angle;
    bSkipVisibility = true;
    update();
}

uint32_t SmokeParticle::colourAt(float age)
{
    uint32_t r, g, b;
    if (age < 0.25f) {
        const float f = age / 0.25f;
        r = 255;
        g = static_cast<uint32_t>(255.0f * (1.0f - f));
        b = 0;
    } else {
        // Below age 0.25 red stays 255 while green falls from 255 to 0. After that red falls to 64
        // as green and blue rise to 64. For example, age 0.625 gives f 0.5, r 159 and g = b = 32.
        // Any age past 1 is held at f = 1.
        const float f = age > 1.0f ? 1.0f : (age - 0.25f) / 0.75f;
        r = static_cast<uint32_t>(255.0f - 191.0f * f);
        g = b = static_cast<uint32_t>(64.0f * f);
    }
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

void SmokeParticle::tick(double time, double dt)
{
    Renderable::tick(time, dt);
    const float age = static_cast<float>(lifeRate * timeInState);
    if (age > 1.0f) {
        bDead = true;
        return;
    }
    color = colourAt(age < 0.0f ? 0.0f : age);
    // The length along the path shrinks from 6 times size to 1 times size as age goes from 0 to 1.
    scale = {(6.0f - 5.0f * age) * size, size, 1.0f};
    const float c = 1.0f - age;
    // Ease-out: the fraction travelled is 1 - (1 - age)², so at age 0.5 the streak is 0.75 of the
    // way.
    position = startPosition + (endPosition - startPosition) * (1.0f - c * c);
    const int n = sheet ? static_cast<int>(sheet->skins.size()) : 0;
    if (n > 0) {
        // The frame index is (n - 1) x age, so age 1 picks the last frame; ages past 1 have
        // already returned above.
        if (Skin* skin = sheet->skins[static_cast<size_t>(static_cast<float>(n - 1) * age)])
            pSkin = skin;
    }
    update();
}
