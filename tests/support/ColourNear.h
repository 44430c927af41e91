#pragma once
// Pixels read back from a real device.
#include <gtest/gtest.h>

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
