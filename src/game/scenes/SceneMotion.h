#pragma once
// A continuous motion of a scene's timeline: it runs in every tick whose
// clock stands in [start, end) and does nothing outside, so after the end a
// prop keeps what the last tick inside gave it (the end value is never
// forced). Progress and easing are doubles; the prop stores floats.
#include <algorithm>
#include <cmath>

struct SceneMotion {
    double start = 0.0; // scene seconds
    double end = 0.0;

    bool runsAt(double time) const { return start <= time && time < end; }
    // clamp((time - start) / (end - start), 0, 1)
    double progress(double time) const { return std::clamp((time - start) / (end - start), 0.0, 1.0); }

    static double easeOut(double p) { return 1.0 - (1.0 - p) * (1.0 - p); }
    static double easeIn(double p) { return p * p; }
    static double sineInOut(double p)
    {
        constexpr double PI = 3.141592653589793;
        return 0.5 * std::sin(p * PI + 3.0 * PI / 2.0) + 0.5;
    }
    // from + e x (to - from), in doubles, stored as a float.
    static float between(double from, double to, double e) { return static_cast<float>(from + e * (to - from)); }
};
