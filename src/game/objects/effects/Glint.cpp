/*
 * Starts a twinkle at zero size with a random rate and alpha, then each tick advances its
 * progress, sizes and turns it, and ends it at progress 1.
 */
#include "game/objects/effects/Glint.h"

#include "engine/present/EffectSupport.h"
#include "game/objects/effects/EffectMath.h"

#include <cmath>

Glint::Glint(const Vector3& position_)
{
    // A rate from 0.5 to 1 per second gives a life of 1 to 2 s.
    rate = 0.5f + 0.5f * static_cast<float>(effectRandomFraction());
    pSkin = findEffectSkin(L"glint:0");
    position = position_;
    update();
    scale.x = scale.y = 0.0f;
    update();
    // Alpha lands from 128 to 255.
    color = withAlpha(color, 128u + effectDraw() % 128u);
    bSkipVisibility = true;
}

void Glint::tick(double, double dt)
{
    progress += rate * static_cast<float>(dt);
    // The size peaks at 1 when progress is 0.5.
    scale.x = scale.y = std::sin(EFFECT_PI * progress);
    rotation.z = 5.0f * progress;
    update();
    if (progress >= 1.0f)
        bDead = true;
}
