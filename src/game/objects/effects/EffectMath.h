#pragma once
// Small helpers the game's effects share: the private generator as 16-bit
// draws and sign draws, directions, channel blends and the detail setting.
#include "engine/present/EffectSupport.h"
#include "engine/present/Math3D.h"

#include <cstdint>

// The next private draw: the high 16 bits of the new seed (0 to 65535).
uint32_t effectDraw();
// +1 for an odd draw, -1 for an even one.
float effectSignDraw();
// (cos a, sin a, 0).
Vector3 effectDirection(float angle);
// Each of the four 8-bit channels trunc(start + (end - start) x t).
uint32_t blendChannels(uint32_t start, uint32_t end, float t);
// The graphics detail option: true for High (also without a graphics
// service, High being the default).
bool effectHighDetail();
// Writes `alpha` (0 to 255) into the alpha byte of `colour`.
inline uint32_t withAlpha(uint32_t colour, uint32_t alpha)
{
    return (colour & 0x00FFFFFFu) | (alpha << 24);
}

inline constexpr float EFFECT_PI = 3.1415927f;
inline constexpr float EFFECT_HALF_PI = 1.5707964f;
// Effect gravity, units per second squared towards -y.
inline constexpr float EFFECT_GRAVITY = 256.0f;
