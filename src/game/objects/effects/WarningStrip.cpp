/*
 * Builds a textured ring around a point with a centred caption child, and fades the ring in and
 * out by hand. The caption fades itself with the same half-second timings and the same life. The
 * two label helpers differ only in colour and in the language string they look up.
 */
#include "game/objects/effects/WarningStrip.h"

#include "engine/core/Ovx.h"
#include "engine/present/EffectSupport.h"
#include "engine/present/FadingText.h"
#include "engine/present/SegmentedQuad.h"
#include "game/objects/effects/EffectFonts.h"
#include "game/objects/effects/EffectMath.h"
#include "lang/Language.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int TEXT_SAFEZONE = 1056;
constexpr int TEXT_DANGERZONE = 1055;
constexpr double FADE = 0.5;         // seconds
constexpr float TURN_RATE = 0.125f; // radians per second

std::wstring textOf(int id)
{
    // Without the engine or a language table, the caption is an empty string.
    return ovx && ovx->pLanguage ? std::wstring(ovx->pLanguage->getString(id)) : std::wstring();
}

} // namespace

float WarningStrip::repeatsFor(float radius)
{
    // Rounds the repeat count down to a whole quarter. For radius 100: 2π × 100 = 628.3; / 256 =
    // 2.454; × 4 = 9.82, truncated to 9, so 2.25 repeats.
    return std::trunc(EFFECT_TWO_PI * radius / 256.0f * 4.0f) / 4.0f;
}

WarningStrip::WarningStrip(const Vector3& position_, float radius, uint32_t colour, const std::wstring& text)
{
    bOwnsSkin = true;
    const int n = effectHighDetail() ? 64 : 32;
    auto* ring = new SegmentedQuad(SegmentedQuad::RING, n);
    Quad* source = static_cast<Quad*>(findEffectSkin(L"warningStrip:0"));
    ring->copyTextureRing(source, repeatsFor(radius));
    const float h = source->skinHeight;
    // The outer edge is half a sprite height beyond `radius` and the inner edge half a height
    // inside it, so the band straddles the circle.
    ring->setRing(radius + h / 2, radius - h / 2);
    pSkin = ring;
    position = position_;
    update();
    color = colour;

    caption = new FadingText(position, text, findEffectFont(L"fontSmallOutline"), colour);
    caption->textFlags |= 0x10; // centred vertically too
    caption->bShadow = 0;
    caption->life = duration;
    caption->fadeIn = FADE;
    caption->fadeOut = FADE;
    addChild(caption);
}

void WarningStrip::tick(double time, double dt)
{
    Renderable::tick(time, dt);
    rotation.z += static_cast<float>(TURN_RATE * dt);
    update();
    double a = 1.0;
    // Alpha is taken from `elapsed` before this tick's dt is added. With duration 3, elapsed 0.25
    // gives a = 0.5 and elapsed 2.75 gives 1 − 0.25 / 0.5 = 0.5.
    if (elapsed < FADE)
        a = elapsed / FADE;
    else if (duration - elapsed < FADE)
        a = 1.0 - (elapsed - (duration - FADE)) / FADE;
    color = withAlpha(color, static_cast<uint32_t>(255.0 * std::clamp(a, 0.0, 1.0)));
    elapsed += dt;
    if (elapsed > duration)
        bDead = true;
}

void WarningStrip::render()
{
    Renderable::render();
    OvxBase::render();
}

WarningStrip* createSafeZoneLabel(const Vector3& position, float radius)
{
    return new WarningStrip(position, radius, 0xFF00FF00, textOf(TEXT_SAFEZONE));
}

WarningStrip* createDangerZoneLabel(const Vector3& position, float radius)
{
    return new WarningStrip(position, radius, 0xFFFF4000, textOf(TEXT_DANGERZONE));
}
