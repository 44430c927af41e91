/*
 * Draws a ship's flame from one of four frames of the exhaustSpaceship sheet, flickering its scale
 * with time. On High detail it also streams a pool of sparks backwards from the ship. Each spark
 * launches behind the ship's rotation, slides linearly from its start point to its end point over
 * its life, and fades from its start alpha. The overshoot of age past 1 carries into its next
 * life. colorizeExhaust picks the flame frame and tints the sparks.
 */
#include "game/objects/effects/ExhaustSpaceship.h"

#include "engine/core/Logger.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/EffectSupport.h"
#include "engine/present/Skin.h"
#include "engine/present/Texture.h"
#include "game/objects/effects/EffectMath.h"

#include <algorithm>
#include <cmath>

namespace {

float flameHeight(const Skin* flame)
{
    // A frame without height counts as 16 units tall, so flameYScale stays finite.
    return flame && flame->skinHeight != 0.0f ? flame->skinHeight : 16.0f;
}

} // namespace

ExhaustSpaceship::ExhaustSpaceship()
{
    bSkipVisibility = true;
    Skin* spark = findEffectSkin(L"particleExhaust:0");
    for (ExhaustSpaceshipParticle& p : particles) {
        p.bSkipVisibility = true;
        p.pSkin = spark;
        p.age = static_cast<float>(effectRandomFraction());
        respawnParticle(p);
    }
    // The flame frame must be set before flameYScale, which is computed from its height below.
    colorizeExhaust(0, 0xFFFFFFFF);
    length = 16.0f;
    flickerThrust = 1.0f;
    thrust = 1.0f;
    travel = 100.0f;
    // This y scale draws the flame 16 units tall: a 32-high frame gets 0.5.
    flameYScale = 16.0f / flameHeight(pSkin);
    resetParticles();
}

void ExhaustSpaceship::colorizeExhaust(int colorIndex, uint32_t colour)
{
    Texture* sheet = findEffectSpriteSheet(L"exhaustSpaceship");
    // An index outside 0 to 3, or past the end of the sheet, leaves both the frame and the tint
    // unchanged.
    if (colorIndex < 0 || colorIndex > 3 || static_cast<size_t>(colorIndex) >= sheet->skins.size()) {
        OVX_LOG(L"Exhaust colour index %d refused: no such flame.", colorIndex);
        return;
    }
    setQuad(sheet->skins[static_cast<size_t>(colorIndex)]);
    uint32_t tinted = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float c = static_cast<float>((colour >> shift) & 0xFFu);
        // Each channel moves a quarter of the way towards 255: 0x40 becomes 64 + 191 x 0.25 =
        // 111.75, truncated to 0x6F.
        tinted |= static_cast<uint32_t>(c + (255.0f - c) * 0.25f) << shift;
    }
    for (ExhaustSpaceshipParticle& p : particles)
        p.color = tinted;
}

void ExhaustSpaceship::respawnParticle(ExhaustSpaceshipParticle& p)
{
    const float v = 2.0f * static_cast<float>(effectRandomFraction()) - 1.0f;
    const float lateral = 0.25f * length * v;
    // An age of 1.1 restarts at 0.1.
    p.age = std::fmod(p.age, 1.0f); // the overshoot carries over
    p.rate = 1.3f;
    const float s = 0.5f * (0.5f + 0.5f * std::cos(v * EFFECT_HALF_PI));
    p.scale.x = p.scale.y = s;
    // Sparks launch behind the ship (rotation + pi), fanned up to pi/16 either way; v 0.5 on
    // length 32 also shifts the start 4 units sideways.
    const float r = rotation.z + EFFECT_PI + v * EFFECT_PI / 16.0f;
    p.startPosition = position + effectDirection(r + EFFECT_HALF_PI) * lateral;
    p.endPosition = p.startPosition + effectDirection(r) * travel;
    // Sparks at the centre start at alpha 255, those at the edges at 32.
    p.startAlpha = static_cast<uint32_t>(255.0f - 223.0f * std::fabs(v));
    p.bHidden = false;
}

void ExhaustSpaceship::resetParticles()
{
    for (ExhaustSpaceshipParticle& p : particles) {
        p.bHidden = true;
        p.age = static_cast<float>(effectRandomFraction());
    }
}

void ExhaustSpaceship::tick(double time, double dt)
{
    // Flicker amplitude is 0.125 per unit of flickerThrust, capped at 0.25. x stretches by 1 + w
    // while y shrinks by 1 + w/4.
    const float a = std::min(0.125f * flickerThrust, 0.25f);
    const float w = a * static_cast<float>(std::sin(64.0 * time));
    scale = {thrust * (1.0f + w), flameYScale / (1.0f + 0.25f * w), 1.0f};
    update();
    // On Low detail the sparks are neither aged nor moved, but render still draws the first count
    // of them.
    if (effectHighDetail()) {
        for (int i = 0; i < count && i < NUM_PARTICLES; ++i) {
            ExhaustSpaceshipParticle& p = particles[static_cast<size_t>(i)];
            p.age += p.rate * static_cast<float>(dt);
            if (p.age >= 1.0f)
                respawnParticle(p);
            const float t = std::clamp(p.age, 0.0f, 1.0f);
            p.position = p.startPosition + (p.endPosition - p.startPosition) * t;
            p.update();
            const float alpha = static_cast<float>(p.startAlpha) * (1.0f - p.age);
            p.color = withAlpha(p.color, alpha <= 0.0f ? 0u : static_cast<uint32_t>(alpha));
        }
    }
    Renderable::tick(time, dt);
}

void ExhaustSpaceship::render()
{
    Renderable::render();
    for (int i = 0; i < count && i < NUM_PARTICLES; ++i)
        particles[static_cast<size_t>(i)].render();
}
