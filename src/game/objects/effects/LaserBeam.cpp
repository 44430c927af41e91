/*
 * Builds a beam quad that samples the weapon level's frame of the "laser" sheet by position and
 * adds two flare children at its ends; each tick scrolls the texture, jitters and shrinks the
 * flares and fades the beam over FADE_TIME.
 */
#include "game/objects/effects/LaserBeam.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/EffectSupport.h"
#include "engine/present/Quad.h"
#include "engine/present/Texture.h"
#include "game/objects/effects/EffectMath.h"

#include <algorithm>

namespace {
constexpr double FADE_TIME = 0.2; // seconds
} // namespace

LaserBeam::LaserBeam(const Vector3& position_, int32_t level, float length, float angle)
{
    // Level 0 gives 0.5 and level 3 gives 2.
    widthFactor = static_cast<float>(level + 1) * 0.5f;
    position = position_;
    update();
    bOwnsSkin = true;
    Texture* sheet = findEffectSpriteSheet(L"laser");
    // The level is checked against the sheet's frames before any frame is indexed.
    if (level < 0 || static_cast<size_t>(level) >= sheet->skins.size())
        OVX_FAIL(format(L"Sprite sheet 'laser' has no frame for weapon level %d.", level));
    const Quad* frame = dynamic_cast<const Quad*>(sheet->skins[static_cast<size_t>(level)]);
    if (!frame)
        OVX_FAIL(format(L"Sprite 'laser:%d' is not a single frame.", level));
    auto* quad = new Quad();
    quad->texture = sheet;
    quad->updateGeometry();
    // Texture coordinates come from vertex positions plus this offset: a random horizontal start
    // across one frame width and a shift to the frame's middle pixel row, so each shot shows a
    // different stretch.
    quad->bTexCoordsFromPosition = true;
    const float w = frame->skinWidth;
    quad->texCoordOffset = {-w / 2 + w * static_cast<float>(effectRandomFraction()),
                            -static_cast<float>((frame->pixelRect.top + frame->pixelRect.bottom) / 2), 0.0f};
    quad->setSize(length, frame->skinHeight);
    quad->setOrigin(4);
    rotation = {0, 0, angle};
    setQuad(quad);

    Skin* flare = findEffectSkin(L"flareSmall:2");
    flareStart = new Renderable();
    flareStart->pSkin = flare;
    flareStart->position = position;
    flareStart->update();
    addChild(flareStart);
    flareEnd = new Renderable();
    flareEnd->pSkin = flare;
    flareEnd->position = position + effectDirection(angle) * length;
    flareEnd->update();
    addChild(flareEnd);
}

void LaserBeam::tick(double time, double dt)
{
    // The texture scrolls by half the width factor per second: level 3 scrolls one unit of u per
    // second.
    const float du = -static_cast<float>(dt * 0.5 * widthFactor);
    for (Vertex& v : pSkin->vertexBuffer.vertexArray)
        v.u += du;
    pSkin->vertexBuffer.upload();
    // p reaches 1 at 0.2 s; at 0.1 s it is 0.5 and the alpha is 191.
    const float p = static_cast<float>(std::clamp(timeInState / FADE_TIME, 0.0, 1.0));
    const float f1 = static_cast<float>(effectRandomFraction());
    const float f2 = static_cast<float>(effectRandomFraction());
    // Each flare jitters between 0.75 and 1.25 of its base size; the start flare's base is
    // widthFactor + 0.8, the end flare's twice widthFactor, both shrinking with 1 - p.
    flareStart->setScaleUniform((0.75f + 0.5f * f1) * (widthFactor + 0.8f) * (1.0f - p));
    flareEnd->setScaleUniform((0.75f + 0.5f * f2) * (2.0f * widthFactor) * (1.0f - p));
    const uint32_t alpha = static_cast<uint32_t>(255.0f * (1.0f - p * p));
    color = withAlpha(color, alpha);
    // The alpha truncates to 0 only at p 1, that is after 0.2 s.
    if (alpha == 0)
        bDead = true;
    Renderable::tick(time, dt);
}

void LaserBeam::render()
{
    Renderable::render();
    OvxBase::render();
}
