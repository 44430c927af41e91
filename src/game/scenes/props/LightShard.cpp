/*
 * Grows a shard from zero scale by advancing its progress at rate per second. The progress drives
 * the length, a sine-shaped width and the alpha, and the shard flags itself dead once the progress
 * passes 1.
 */
#include "game/scenes/props/LightShard.h"

#include "engine/present/EffectSupport.h"

#include <algorithm>
#include <cmath>
#include <numbers>

LightShard::LightShard(const Vector3& newPosition, float newFinalScale, double newRate)
    : finalScale(newFinalScale), rate(newRate)
{
    setQuad(findEffectSkin(L"lightshard:0"));
    position = newPosition;
    scale.x = 0.0f;
    scale.y = 0.0f;
    update();
}

void LightShard::tick(double, double dt)
{
    progress = static_cast<float>(progress + rate * dt);
    const float p = progress;
    const float s = finalScale;
    // At p = 0.5 with S = 2 the length is 1 and the width 1 x sin(pi/2) = 1; at p = 1 the width is
    // back to 0.
    scale = {p * s, p * s * std::sin(std::numbers::pi_v<float> * p), s};
    update();
    float alpha = 255.0f;
    if (p < 0.25f)
        alpha = 255.0f * std::clamp(p / 0.25f, 0.0f, 1.0f);
    else if (p > 0.75f)
        alpha = 255.0f * (1.0f - std::clamp((p - 0.75f) * 4.0f, 0.0f, 1.0f));
    const auto a = static_cast<uint32_t>(std::trunc(std::clamp(alpha, 0.0f, 255.0f)));
    // Only the top byte is replaced, so the colour's RGB bits are kept.
    color = (color & 0x00ffffffu) | (a << 24);
    if (p > 1.0f)
        bDead = true;
}
