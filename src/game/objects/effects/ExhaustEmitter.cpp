/*
 * Runs a fixed pool of exhaust puffs for a host. Each puff launches from a random point across the
 * emission line, flies straight at the emitter's heading and speed, and fades with age. When its
 * age reaches 1, it relaunches from the emitter's current position, heading and colour. Only the
 * first count puffs are ticked or drawn.
 */
#include "game/objects/effects/ExhaustEmitter.h"

#include "engine/present/EffectSupport.h"
#include "engine/present/Skin.h"
#include "game/objects/NamedResources.h"
#include "game/objects/effects/EffectMath.h"

#include <cmath>

namespace {
constexpr const wchar_t* PUFF = L"particleExhaust:0";
} // namespace

ExhaustEmitter::ExhaustEmitter()
{
    Skin* puff = findEffectSkin(PUFF);
    for (ExhaustParticle& p : particles) {
        p.bSkipVisibility = true;
        p.pSkin = puff;
        // resetParticles then hides every puff with a random age, so their first launches are
        // staggered.
        respawnParticle(p);
    }
    resetParticles();
}

void ExhaustEmitter::appendTextures(std::vector<Texture*>& out)
{
    if (Skin* puff = skinOrNull(PUFF))
        puff->appendTextures(out);
}

void ExhaustEmitter::respawnParticle(ExhaustParticle& p)
{
    const float v = 2.0f * static_cast<float>(effectRandomFraction()) - 1.0f;
    p.age = 0.0f;
    // Rate runs from 4 at the centre of the line to 8 at its edges, a life of 0.25 s down to 0.125
    // s. The scale falls from 1 at the centre to 0.5 at the edges.
    p.rate = 4.0f + 4.0f * std::fabs(v); // the edges die faster
    const float s = 0.5f + 0.5f * std::cos(v * EFFECT_HALF_PI);
    p.scale.x = p.scale.y = s;
    p.velocity = effectDirection(heading) * speed;
    p.position = Vector3{position.x, position.y, 0.0f} + effectDirection(heading + EFFECT_HALF_PI) * (0.5f * width * v);
    p.update();
    p.color = colour;
    p.bHidden = false;
}

void ExhaustEmitter::resetParticles()
{
    for (ExhaustParticle& p : particles) {
        p.bHidden = true;
        p.age = static_cast<float>(effectRandomFraction());
    }
}

void ExhaustEmitter::tick(double, double dt)
{
    const float step = static_cast<float>(dt);
    for (int i = 0; i < count && i < NUM_PARTICLES; ++i) {
        ExhaustParticle& p = particles[static_cast<size_t>(i)];
        p.position = p.position + p.velocity * step;
        p.update();
        // Age 0.5 gives alpha 127; the colour's own alpha is always overwritten.
        const float a = 255.0f - 255.0f * p.age;
        p.color = withAlpha(p.color, a <= 0.0f ? 0u : static_cast<uint32_t>(a));
        p.age += p.rate * step;
        if (p.age >= 1.0f)
            respawnParticle(p);
    }
}

void ExhaustEmitter::render()
{
    for (int i = 0; i < count && i < NUM_PARTICLES; ++i)
        particles[static_cast<size_t>(i)].render();
}
