/*
 * Approximates one cubic Bezier segment once, at construction: calcLength sums the chords of a
 * polyline through evenly spaced t and fills a table of xy headings, and getHeadingAt reads only
 * that table. Changing the points, tangents or numSamples afterwards leaves length and headings
 * stale until calcLength runs again.
 */
#include "game/objects/BezierSegment.h"

#include "engine/core/Ovx.h"
#include "engine/present/InterpolatedValue.h"
#include "engine/present/VectorEasing.h"
#include "engine/present/VertexBuffer.h"
#include "game/objects/DebugLines.h"

#include <algorithm>
#include <cmath>

namespace {

// The step ahead of a sample at which its heading is taken.
constexpr double HEADING_STEP = 0.0078125; // 1/128

float distance(const Vector3& a, const Vector3& b)
{
    const Vector3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

} // namespace

BezierSegment::BezierSegment(const Vector3& p0, const Vector3& h0, const Vector3& p3, const Vector3& h3)
    : start(p0), startTangent(h0), end(p3), endTangent(h3)
{
    calcLength();
}

Vector3 BezierSegment::pointAt(float t) const
{
    return evaluateCubicBezier(start, startTangent, end, endTangent, t);
}

void BezierSegment::calcLength()
{
    const int n = numSamples;
    headings.assign(static_cast<size_t>(n), 0.0f);
    length = 0.0f;
    Vector3 previous = start;
    // Every sample but the last sits at t = i/(n-1), so with n = 8 t runs 0, 1/7, ..., 6/7. Its
    // heading is the xy direction of the chord to the point 1/128 further along.
    for (int i = 0; i < n - 1; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        const Vector3 p = pointAt(t);
        const Vector3 q = pointAt(static_cast<float>(t + HEADING_STEP));
        headings[static_cast<size_t>(i)] = std::atan2(q.y - p.y, q.x - p.x);
        length += distance(p, previous);
        previous = p;
    }
    // The last heading cannot look past t = 1. It follows the end tangent, or, when that tangent
    // is zero, the chord from the last sample to the end.
    const bool bZeroTangent = endTangent.x == 0.0f && endTangent.y == 0.0f && endTangent.z == 0.0f;
    headings[static_cast<size_t>(n - 1)] =
        bZeroTangent ? std::atan2(end.y - previous.y, end.x - previous.x) : std::atan2(endTangent.y, endTangent.x);
    length += distance(end, previous);
}

float BezierSegment::getHeadingAt(float t) const
{
    const int n = numSamples;
    t = std::clamp(t, 0.0f, 1.0f);
    // With n = 8 and t = 0.5, s = 3.5, so i = 3 and f = 0.5 blends headings[3] and headings[4]
    // equally. With t = 1, i = 7 and the last entry is returned as it stands.
    const float s = static_cast<float>(n - 1) * t;
    const int i = static_cast<int>(s);
    if (i >= n - 1)
        return headings[static_cast<size_t>(n - 1)];
    const float f = std::fmod(s, 1.0f);
    float a = InterpolatedValue::wrapAngle(headings[static_cast<size_t>(i)]);
    const float b = InterpolatedValue::wrapAngle(headings[static_cast<size_t>(i + 1)]);
    // Moving a by a full turn keeps the blend short: a = -3.0 and b = 3.0 differ by more than PI,
    // so a becomes about 3.28 and the result stays near PI instead of sweeping through 0.
    if (b - a > InterpolatedValue::PI)
        a += InterpolatedValue::TWO_PI;
    else if (a - b > InterpolatedValue::PI)
        a -= InterpolatedValue::TWO_PI;
    return a + (b - a) * f;
}

void BezierSegment::render()
{
    constexpr int CURVE_POINTS = 32;
    constexpr uint32_t RED = 0xffff0000u;
    constexpr uint32_t DARK = 0xff004000u;
    constexpr uint32_t GREEN = 0xff00ff00u;
    constexpr float MARK_LENGTH = 64.0f; // units
    std::vector<Vertex> curve;
    for (int i = 0; i < CURVE_POINTS; ++i) {
        const Vector3 p = pointAt(static_cast<float>(i) / static_cast<float>(CURVE_POINTS - 1));
        curve.push_back({p.x, p.y, p.z, RED, 0, 0});
    }
    drawDebugLines(curve, VertexBuffer::LINESTRIP);
    const Vector3 p1 = start + startTangent;
    const Vector3 p2 = end - endTangent;
    const double now = ovx ? ovx->getTime() : 0.0;
    // The mark makes one pass from t = 0 to 1 every 8 seconds. Without ovx it stays at the start.
    const float t = static_cast<float>(std::fmod(now * 0.125, 1.0));
    const Vector3 p = pointAt(t);
    const float h = getHeadingAt(t);
    const Vector3 q = p + Vector3(std::cos(h), std::sin(h), 0.0f) * MARK_LENGTH;
    drawDebugLines({{start.x, start.y, start.z, DARK, 0, 0},
                    {p1.x, p1.y, p1.z, GREEN, 0, 0},
                    {end.x, end.y, end.z, DARK, 0, 0},
                    {p2.x, p2.y, p2.z, GREEN, 0, 0},
                    {p.x, p.y, p.z, DARK, 0, 0},
                    {q.x, q.y, q.z, GREEN, 0, 0}},
                   VertexBuffer::LINELIST);
}
