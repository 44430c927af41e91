/*
 * Plays the eggBreak sheet once at a random rate, choosing frames by progress and marking itself
 * dead when done.
 */
#include "game/objects/effects/EggBreak.h"

#include "engine/present/EffectSupport.h"
#include "engine/present/Texture.h"
#include "game/objects/effects/EffectMath.h"

#include <algorithm>

EggBreak::EggBreak(const Vector3& position_)
{
    sheet = findEffectSpriteSheet(L"eggBreak");
    rate = 0.75f + 0.75f * static_cast<float>(effectRandomFraction());
    position = position_;
    update();
}

void EggBreak::tick(double, double dt)
{
    progress += rate * static_cast<float>(dt);
    const int n = static_cast<int>(sheet->skins.size());
    if (n > 0)
        setQuad(sheet->skins[static_cast<size_t>(static_cast<float>(n - 1) * std::clamp(progress, 0.0f, 1.0f))]);
    if (progress >= 1.0f)
        bDead = true;
}
