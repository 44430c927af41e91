#pragma once
// Release groups in whole frames of the fake clock (60 a second).
#include "engine/core/Packet.h"

#include <utility>

// The frame (1 = the first frame after the call that queued it) in which a
// release group with a fixed interval lets member k go, frames of `dt`
// seconds: the countdown is carried as a 16-bit float, loses dt a frame and
// restarts from the full interval when it runs out, so a frame's overshoot
// is dropped at every release.
inline int releaseFrameWith(double dt, double firstDelay, double interval, int k)
{
    double left = Packet::quantizeFloat(static_cast<float>(firstDelay));
    const double each = Packet::quantizeFloat(static_cast<float>(interval));
    int frame = 0;
    for (int released = -1; released < k;) {
        ++frame;
        left -= dt;
        while (left <= 0.0 && released < k) {
            ++released;
            left = each;
        }
    }
    return frame;
}

// The earliest and latest frame for member k: an interval of whole frames
// (0.25 s is 15) may take one frame more by the clock's rounding.
inline std::pair<int, int> releaseFrames(double firstDelay, double interval, int k)
{
    constexpr double FRAME = 1.0 / 60.0, ROUNDING = 1e-9;
    return {releaseFrameWith(FRAME * (1.0 + ROUNDING), firstDelay, interval, k),
            releaseFrameWith(FRAME * (1.0 - ROUNDING), firstDelay, interval, k)};
}
