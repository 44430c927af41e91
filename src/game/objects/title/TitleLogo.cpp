/*
 * Draws the title logo: a base logo quad, plus a second logo layer and two corona quads that open
 * together. tick copies this sprite's alpha to the base logo. It scales the glow layers' alpha by
 * openRamp and grows the coronas by the same ramp. update passes this sprite's world matrix to all
 * four members, and render draws nothing while the delay lasts.
 */
#include "game/objects/title/TitleLogo.h"

#include "engine/present/EffectSupport.h"
#include "engine/present/Quad.h"

#include <algorithm>
#include <numbers>

namespace {

const Quad* glowSource(const wchar_t* name)
{
    Skin* skin = findEffectSkin(name);
    return dynamic_cast<const Quad*>(skin);
}

uint32_t withAlpha(uint32_t colour, int alpha)
{
    // Alpha is clamped to 0..255 before it replaces the top byte.
    return (colour & 0x00FFFFFFu) | static_cast<uint32_t>(std::clamp(alpha, 0, 255)) << 24;
}

} // namespace

TitleLogo::TitleLogo()
    : corona1(glowSource(L"godcorona1:0"), 1.0, 0.0f), corona2(glowSource(L"godcorona2:0"), 1.0, 0.0f)
{
    logo0.setQuad(findEffectSkin(L"logo:0"));
    logo1.setQuad(findEffectSkin(L"logo:1"));
    corona1.color = 0xFFB84204;
    corona2.color = 0xFF8F8900;
    const float pi = std::numbers::pi_v<float>;
    // Both coronas are turned half a circle about z.
    corona1.rotation.z = pi;
    corona2.rotation.z = pi;
    corona1.update();
    corona2.update();
    // Closed until the glow timer reaches 3 s.
    tick(0.0, 0.0);
    update();
}

float TitleLogo::openRamp(double timer, double delayLeft)
{
    // Example: with delay 0 and a timer of 3.5 s, p = 0.5 and the ramp is 1 - 0.25 = 0.75. It is 0
    // before 3 s and 1 from 4 s on.
    const double start = delayLeft + 3.0;
    const double end = delayLeft + 4.0;
    const double p = std::clamp((timer - start) / (end - start), 0.0, 1.0);
    return static_cast<float>(1.0 - (1.0 - p) * (1.0 - p));
}

void TitleLogo::tick(double time, double dt)
{
    FadingSprite::tick(time, dt);
    // a is this sprite's own alpha, after FadingSprite's tick.
    const int a = static_cast<int>(color >> 24);
    logo0.color = withAlpha(logo0.color, a);
    corona1.tick(time, dt);
    corona2.tick(time, dt);
    glowTimer += dt;
    const float v = openRamp(glowTimer, delay);
    // The glow alpha is the ramp times the sprite's alpha. Example: a = 255 with a ramp of 0.75
    // gives 191.
    const int glowAlpha = static_cast<int>(v * 255.0f * static_cast<float>(a) / 255.0f);
    logo1.color = withAlpha(logo1.color, glowAlpha);
    corona1.color = withAlpha(corona1.color, glowAlpha);
    corona2.color = withAlpha(corona2.color, glowAlpha);
    // Both coronas grow from nothing, the second to 0.8 of the first. At full ramp the first is
    // scaled 3 by 2 by 1.
    corona1.setPostScale(Vector3(3.0f * v, 2.0f * v, v));
    const float w = 0.8f * v;
    corona2.setPostScale(Vector3(3.0f * w, 2.0f * w, w));
}

void TitleLogo::render()
{
    // Nothing is drawn until delay is used up.
    if (delay > 0.0)
        return;
    corona1.render();
    corona2.render();
    logo0.render();
    logo1.render();
}

void TitleLogo::update()
{
    FadingSprite::update();
    // Each member follows this sprite's world matrix, so moving the logo moves all four.
    for (Renderable* member : {static_cast<Renderable*>(&logo0), static_cast<Renderable*>(&logo1),
                               static_cast<Renderable*>(&corona1), static_cast<Renderable*>(&corona2)})
        member->setPostMatrix(worldMatrix);
}
