/*
 * Runs InterpolatedValue's scalar easing on each axis of a vector, evaluates a cubic Bezier by
 * repeated linear interpolation, and turns elapsed and total time into a clamped progress.
 */
#include "engine/present/VectorEasing.h"

#include "engine/present/InterpolatedValue.h"

#include <cmath>

namespace {

float clamp01(float t)
{
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

Vector3 lerp(const Vector3& a, const Vector3& b, float t)
{
    return a + (b - a) * t;
}

} // namespace

Vector3 interpolateVector(const Vector3& from, const Vector3& to, float t, int type)
{
    t = clamp01(t);
    // Types 2 up to NUM_EASING_TYPES map one lower (type 4 uses curve 3); 0, 1 and anything out of
    // range use curve 0.
    int curve = type >= 2 && type <= InterpolatedValue::NUM_EASING_TYPES ? type - 1 : 0;
    return Vector3(InterpolatedValue::interpolate(curve, from.x, to.x, t),
                   InterpolatedValue::interpolate(curve, from.y, to.y, t),
                   InterpolatedValue::interpolate(curve, from.z, to.z, t));
}

Vector3 evaluateCubicBezier(const Vector3& p0, const Vector3& h0, const Vector3& p1, const Vector3& h1, float t)
{
    t = clamp01(t);
    const Vector3 c1 = p0 + h0;
    const Vector3 c2 = p1 - h1;
    const Vector3 a = lerp(p0, c1, t);
    const Vector3 b = lerp(c1, c2, t);
    const Vector3 c = lerp(c2, p1, t);
    const Vector3 d = lerp(a, b, t);
    const Vector3 e = lerp(b, c, t);
    return lerp(d, e, t);
}

Vector3 normalizeVector(const Vector3& v)
{
    return normalize(v);
}

float easeProgress(double elapsed, double duration)
{
    // Written negated so a NaN duration, for which every comparison is false, also counts as
    // complete.
    if (!(duration > 0.0))
        return 1.0f;
    float p = static_cast<float>(elapsed / duration);
    if (std::isnan(p))
        return 0.0f;
    return clamp01(p);
}
