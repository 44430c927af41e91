#pragma once
// Pixels read back from a real device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ios>

// Each of the four 8-bit channels of `actual` within `tolerance` of
// `expected`'s (the rasteriser rounds products its own way).
inline ::testing::AssertionResult colourNear(uint32_t actual, uint32_t expected, int tolerance = 2)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

// The contrast ratio of two colours (0xRRGGBB) by their relative luminance:
// 1 for the same, 21 for black and white.
inline double contrastRatio(uint32_t a, uint32_t b)
{
    auto luminance = [](uint32_t c) {
        auto linear = [](uint32_t channel) {
            const double v = channel / 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear((c >> 16) & 0xFF) + 0.7152 * linear((c >> 8) & 0xFF) + 0.0722 * linear(c & 0xFF);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// `top` (ARGB) blended over the opaque `below` (0xRRGGBB).
inline uint32_t over(uint32_t top, uint32_t below)
{
    const uint32_t a = top >> 24;
    uint32_t out = 0;
    for (int shift : {0, 8, 16})
        out |= ((((top >> shift) & 0xFF) * a + ((below >> shift) & 0xFF) * (255 - a) + 127) / 255) << shift;
    return out;
}
