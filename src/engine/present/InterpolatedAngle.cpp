/*
 * Keeps a pair of angles for an owner that eases between them with its own progress. `set`
 * normalises each new pair so the ease takes the shorter way and stays near the previous pair.
 * `getAt` eases with InterpolatedValue's curves and wraps the result, and `acceptReplicated`
 * stores a network pair as it arrives.
 */
#include "engine/present/InterpolatedAngle.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/InterpolatedValue.h"

#include <cmath>

namespace {

constexpr float PI = InterpolatedValue::PI;
constexpr float TWO_PI = InterpolatedValue::TWO_PI;

// `a` moved by whole turns to lie within pi of `near`. remainder() is exact,
// so a distant angle costs no more than a close one.
float nearestTurn(float a, float near)
{
    // remainder puts d in [-pi, pi]: with near 6.2 and a 0.1, d is about 0.18 and the result about
    // 6.38.
    float d = std::remainder(a - near, TWO_PI);
    return near + d;
}

} // namespace

bool InterpolatedAngle::set(float a, float b, bool reset)
{
    if (!std::isfinite(a) || !std::isfinite(b))
        return false;
    if (reset) {
        a = InterpolatedValue::wrapAngle(a);
        b = InterpolatedValue::wrapAngle(b);
        // E.g. a 0.1 and b 6.0: b - a is 5.9, over pi, so a becomes about 6.38 and the ease runs
        // down to 6.0.
        if (b - a > PI)
            a += TWO_PI;
        else if (a - b > PI)
            a -= TWO_PI;
    } else {
        a = nearestTurn(a, from);
        b = nearestTurn(b, to);
    }
    from = a;
    to = b;
    return true;
}

float InterpolatedAngle::getAt(float progress) const
{
    if (bClamp)
        progress = progress < 0.0f ? 0.0f : (progress > 1.0f ? 1.0f : progress);
    // from may sit a turn above 2 pi after set, so the eased angle is wrapped back into range.
    return InterpolatedValue::wrapAngle(InterpolatedValue::interpolate(type, from, to, progress));
}

bool InterpolatedAngle::acceptReplicated(float newFrom, float newTo)
{
    if (!std::isfinite(newFrom) || !std::isfinite(newTo)) {
        OVX_LOG(L"Refused a value that is not a number.");
        return false;
    }
    // Stored as they come, with no wrapping and no turn adjustment, unlike set.
    from = newFrom;
    to = newTo;
    return true;
}

void InterpolatedAngle::addPropertiesTo(PropertyContainer*)
{
    OVX_FAIL(L"Unimplemented.");
}
