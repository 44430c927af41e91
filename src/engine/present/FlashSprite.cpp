/*
 * Shows a given skin, or a flare chosen by size. Its scale shrinks linearly as progress advances
 * by rate times the step, and each tick multiplies it by a freshly drawn random factor.
 */
#include "engine/present/FlashSprite.h"

#include "engine/present/EffectSupport.h"
#include "engine/present/Texture.h"

#include <algorithm>

FlashSprite::FlashSprite(Skin* skin, const Vector3& position_, uint32_t colour, float startScale_, double rate_)
    : startScale(startScale_), rate(rate_)
{
    pSkin = skin;
    position = position_;
    update();
    color = colour;
}

FlashSprite::FlashSprite(const Vector3& position_, uint32_t colour, double rate_, float size)
{
    initAsFlare(position_, colour, rate_, size);
}

FlashSprite::~FlashSprite() = default;

void FlashSprite::initAsFlare(const Vector3& position_, uint32_t colour, double rate_, float size)
{
    progress = 0.0f;
    startScale = size;
    rate = rate_;
    if (size <= 2.0f) {
        Texture* sheet = findEffectSpriteSheet(L"flareSmall");
        checkSpriteSheetHasFrames(sheet);
        pSkin = sheet->skins[0];
    } else {
        pSkin = findEffectSkin(L"flareBig:0");
        startScale = size * 0.5f;
    }
    position = position_;
    update();
    color = colour;
}

void FlashSprite::tick(double, double dt)
{
    progress += static_cast<float>(rate * dt);
    const float c = std::clamp(progress, 0.0f, 1.0f);
    const float r = static_cast<float>(effectRandomFraction());
    // The factor lies in [0.75, 1.25). With startScale 2, progress 0.5 and a fraction of 0.5, the
    // scale is 1.0; at progress 1 it is 0.
    setScaleUniform((0.75f + 0.5f * r) * startScale * (1.0f - c));
    // Only a progress strictly above 1 ends it, so a tick that lands exactly on 1 leaves it alive
    // at scale 0.
    if (progress > 1.0f)
        bDead = true;
}
