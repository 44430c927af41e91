#pragma once
// How the medal widgets stack the copies of a medal won more than once: up
// to three copies, the front one full size, the others smaller and darker,
// behind it to the lower right and the lower left.
#include "engine/present/Math3D.h"

#include <cstdint>
#include <string>

namespace medalstack {

constexpr int MAX_COPIES = 3;
constexpr int NUM_MEDALS = 15;

// Offset of copy i, in quarters of the medal sprite's bounding radius.
inline Vector3 offset(int i)
{
    static const Vector3 offsets[MAX_COPIES] = {{0.0f, 0.0f, 0.0f}, {1.0f, -1.0f, 0.0f}, {-1.0f, -0.5f, 0.0f}};
    return offsets[i];
}

inline float scale(int i)
{
    return 1.0f - 0.25f * static_cast<float>(i);
}

// Opaque grey: 255, 178, 102 for copies 0, 1, 2.
inline uint32_t colour(int i)
{
    const auto g = static_cast<uint32_t>((1.0 - 0.3 * i) * 255.0);
    return 0xFF000000u | (g << 16) | (g << 8) | g;
}

inline int copiesOf(int count)
{
    return count < MAX_COPIES ? count : MAX_COPIES;
}

} // namespace medalstack
