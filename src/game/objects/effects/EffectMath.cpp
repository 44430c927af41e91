/*
 * Implements the shared effect helpers on top of the private random generator and the graphics
 * service.
 */
#include "game/objects/effects/EffectMath.h"

#include "engine/core/Ovx.h"
#include "engine/core/PrivateRandom.h"
#include "engine/present/OvxGraphics.h"

#include <cmath>

uint32_t effectDraw()
{
    return privateRandomStep() >> 16;
}

float effectSignDraw()
{
    return (effectDraw() & 1u) ? 1.0f : -1.0f;
}

Vector3 effectDirection(float angle)
{
    return {std::cos(angle), std::sin(angle), 0.0f};
}

uint32_t blendChannels(uint32_t start, uint32_t end, float t)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float a = static_cast<float>((start >> shift) & 0xFFu);
        const float b = static_cast<float>((end >> shift) & 0xFFu);
        const float c = a + (b - a) * t;
        // Clamping each channel to 0..255 stops a t outside 0..1 from wrapping: 0x10 to 0x30 at t
        // 0.5 gives 0x20.
        const uint32_t v = c <= 0.0f ? 0u : c >= 255.0f ? 255u : static_cast<uint32_t>(c);
        out |= v << shift;
    }
    return out;
}

bool effectHighDetail()
{
    OvxGraphics* g = ovx ? ovx->pOvxGraphics : nullptr;
    return !g || g->bHighDetail;
}
