#pragma once
// The fence grid's vertical fences from a copy of the generator as its script
// began: per row four words for each chicken (its place, then its own two),
// then one word for each column with a chicken above, a fence under 0.9.
#include "engine/net/NetRandom.h"

#include <algorithm>

inline int fenceGridVerticals(NetRandom replay, int columns)
{
    int vertical = 0, above = 0;
    for (int r = 0; r < 10; ++r) {
        const int n = std::min(11 - r, columns);
        for (int j = 0; j < 4 * n; ++j)
            replay.next();
        for (int j = 0; j < std::min(n, above); ++j)
            vertical += NetRandom::scaleDraw(replay.next(), 1.0f) < 0.9f;
        above = n;
    }
    return vertical;
}
