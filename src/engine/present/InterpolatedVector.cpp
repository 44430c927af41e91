/*
 * Eases a Vector3 component by component with InterpolatedValue's curves. tick advances t through
 * advanceProgress and recomputes value from from and to. acceptReplicated only stores the new
 * ease, so value follows on the next tick.
 */
#include "engine/present/InterpolatedVector.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/InterpolatedValue.h"

#include <cmath>

InterpolatedVector::InterpolatedVector(int type, float rate) : rate(rate), type(type) {}

void InterpolatedVector::tick(double, double dt)
{
    t = advanceProgress(t, rate, dt);
    float tc = t;
    if (bClamp)
        tc = tc < 0.0f ? 0.0f : (tc > 1.0f ? 1.0f : tc);
    value = Vector3(InterpolatedValue::interpolate(type, from.x, to.x, tc),
                    InterpolatedValue::interpolate(type, from.y, to.y, tc),
                    InterpolatedValue::interpolate(type, from.z, to.z, tc));
}

bool InterpolatedVector::acceptReplicated(float fromX, float fromY, float toX, float toY, float newT)
{
    if (!std::isfinite(fromX) || !std::isfinite(fromY) || !std::isfinite(toX) || !std::isfinite(toY) ||
        !std::isfinite(newT)) {
        OVX_LOG(L"Refused a value that is not a number.");
        return false;
    }
    // A replicated ease is flat: z of from and to is 0, so value.z is 0 from the next tick.
    from = Vector3(fromX, fromY, 0.0f);
    to = Vector3(toX, toY, 0.0f);
    t = newT;
    return true;
}

void InterpolatedVector::addPropertiesTo(PropertyContainer*)
{
    OVX_FAIL(L"Unimplemented.");
}
