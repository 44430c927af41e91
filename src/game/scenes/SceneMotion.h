#pragma once
// A continuous motion of a scene's timeline: it runs in every tick whose
// clock stands in [start, end) and does nothing outside, so after the end a
// prop keeps what the last tick inside gave it (the end value is never
// forced). Progress and easing are doubles; the prop stores floats.
//
// SceneWindow is the same in single precision, for the timelines whose
// formulas take the clock as a float.
#include "engine/present/InterpolatedValue.h"
#include "game/scenes/Scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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
        constexpr double PI = std::numbers::pi;
        return 0.5 * std::sin(p * PI + 3.0 * PI / 2.0) + 0.5;
    }
    // The heading of a half turn at `rate` half turns a second, not clamped:
    // pi x (time - start) x rate from 0, or pi + (0 - pi) x that back to 0.
    float turnFromZero(double time, double rate = 1.0) const
    {
        return static_cast<float>(std::numbers::pi * ((time - start) * rate));
    }
    float turnBackToZero(double time, double rate = 1.0) const
    {
        return static_cast<float>(std::numbers::pi + (0.0 - std::numbers::pi) * ((time - start) * rate));
    }

    // from + e x (to - from), in doubles, stored as a float.
    static float between(double from, double to, double e) { return static_cast<float>(from + e * (to - from)); }
};

// A window of a timeline in single precision: it holds the clock as
// Scene::inWindow does, and its share of the way is Scene::windowTime over
// the length the scene states (the float bounds' difference need not equal
// it).
struct SceneWindow {
    double start = 0.0; // scene seconds
    double end = 0.0;
    float length = 1.0f; // seconds

    bool runsAt(double time) const { return Scene::inWindow(time, start, end); }
    // (time - start) / length, not clamped.
    float share(double time) const { return Scene::windowTime(time, start) / length; }
    float progress(double time) const { return clamp01(share(time)); }

    static float clamp01(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }
    static float easeOut(float p) { return 1.0f - (1.0f - p) * (1.0f - p); }
    static float sineInOut(float p)
    {
        return 0.5f + 0.5f * std::sin(InterpolatedValue::PI * p + InterpolatedValue::THREE_HALF_PI);
    }
};
