/*
 * Eases one float along the curve chosen by type. interpolate maps a progress to a blend of from
 * and to; tick advances t through advanceProgress and re-evaluates; setTarget and setValue start a
 * new ease or jump. In wrap mode wrapAngle keeps stored angles in [0, 2 pi). setTarget may put
 * `to` one turn outside that range so the ease goes the short way, and tick wraps it back once the
 * ease reaches its end.
 */
#include "engine/present/InterpolatedValue.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/SystemUtils.h"

#include <cmath>
#include <limits>

InterpolatedValue::InterpolatedValue(float rate, int type, bool bClamp, bool bWrap)
    : rate(rate), type(type), bClamp(bClamp ? 1 : 0), bWrap(bWrap ? 1 : 0)
{
}

float InterpolatedValue::interpolate(int type, float a, float b, float t)
{
    float f;
    switch (type) {
    case 0:
        f = t;
        break;
    case 1:
        f = t * t;
        break;
    case 2:
        f = 1.0f - (1.0f - t) * (1.0f - t);
        break;
    case 3:
        f = std::sin(t * HALF_PI);
        break;
    case 4:
        // Equals 1 - cos(t pi / 2): 0 at t 0, 1 at t 1.
        f = 1.0f + std::sin(t * HALF_PI + THREE_HALF_PI);
        break;
    case 5:
        // Equals 0.5 - 0.5 cos(pi t), worked in double: 0 at t 0, 0.5 at t 0.5, 1 at t 1.
        f = static_cast<float>(0.5 * std::sin(static_cast<double>(t) * PI + THREE_HALF_PI) + 0.5);
        break;
    case 6:
        f = std::sin(t * PI);
        break;
    case 7:
        f = t < 0.5f ? 2.0f * t : 2.0f * (1.0f - t);
        break;
    case 8: {
        // u is |1 - 2t|: at t 0.25, u is 0.5 and f is 0.75; f peaks at 1 when t is 0.5.
        float u = t < 0.5f ? 1.0f - 2.0f * t : 1.0f - 2.0f * (1.0f - t);
        f = 1.0f - u * u;
        break;
    }
    default:
        OVX_FAIL(format(L"Unknown InterpolatedValue type (%d)", type));
    }
    return a + (b - a) * f;
}

float InterpolatedValue::wrapAngle(float a)
{
    // fmod is exact, so this takes no time whatever the size of the angle.
    float r = std::fmod(a, TWO_PI);
    if (r < 0.0f)
        r += TWO_PI;
    // A tiny negative angle rounds up to 2 pi itself, which is 0.
    if (r >= TWO_PI)
        r = 0.0f;
    return r;
}

float advanceProgress(float t, float rate, double dt)
{
    // Without this, an infinite rate times a dt of 0 is NaN and the step would be dropped; a
    // negative dt falls through to an infinite step, which leaves t as it was.
    if (rate == std::numeric_limits<float>::infinity() && dt >= 0.0)
        return 1.0f;
    float next = static_cast<float>(static_cast<double>(rate) * dt + t);
    return std::isfinite(next) ? next : t;
}

void InterpolatedValue::tick(double, double dt)
{
    t = advanceProgress(t, rate, dt);
    // Tested before clamping. setTarget may have left to a turn outside [0, 2 pi); once the ease
    // is over it is brought back, e.g. -0.18 becomes 6.1, the same angle, so the value does not
    // jump.
    if (bWrap && t >= 1.0f)
        to = wrapAngle(to);
    if (bClamp)
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    evaluate();
}

void InterpolatedValue::evaluate()
{
    // t can lie outside [0, 1] even with bClamp set, since acceptReplicated stores it unchecked.
    const float at = bClamp ? (t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t)) : t;
    value = interpolate(type, from, to, at);
}

bool InterpolatedValue::setTarget(float target, float newRate)
{
    if (!std::isfinite(target))
        return false;
    if (newRate > 0.0f)
        rate = newRate;
    // Starting from the current value lets a retarget in mid-ease carry on without a jump.
    from = value;
    if (bWrap) {
        target = wrapAngle(target);
        float d = target - value;
        // E.g. value 0.2 and target 6.1: d is 5.9, over pi, so to becomes about -0.18 and the
        // value runs back through 0.
        if (d > PI)
            target -= TWO_PI;
        else if (d < -PI)
            target += TWO_PI;
    }
    to = target;
    t = 0.0f;
    return true;
}

bool InterpolatedValue::setValue(float v)
{
    if (!std::isfinite(v))
        return false;
    if (bWrap)
        v = wrapAngle(v);
    // With from and to both v, any later evaluate gives v whatever t is.
    value = from = to = v;
    t = 0.0f;
    return true;
}

bool InterpolatedValue::acceptReplicated(float newRate, float newFrom, float newTo, float newT)
{
    if (!std::isfinite(newRate) || !std::isfinite(newFrom) || !std::isfinite(newTo) || !std::isfinite(newT)) {
        OVX_LOG(L"Refused a value that is not a number.");
        return false;
    }
    rate = newRate;
    from = newFrom;
    to = newTo;
    t = newT;
    evaluate();
    return true;
}

bool InterpolatedValue::acceptReplicatedType(int newType)
{
    if (!isEasingType(newType)) {
        OVX_LOG(L"Refused unknown easing type %d.", newType);
        return false;
    }
    type = newType;
    evaluate();
    return true;
}

void InterpolatedValue::addPropertiesTo(PropertyContainer*)
{
    OVX_FAIL(L"Unimplemented.");
}
