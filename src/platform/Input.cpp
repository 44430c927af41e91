/*
 * Converts a raw joystick axis reading to the game's -1000..1000 scale, cutting out the dead zone
 * and stretching what remains over the full range.
 */
#include "platform/Input.h"

#include <cmath>

namespace platform {

int32_t scaleJoystickAxis(int raw, double deadZone)
{
    if (!(deadZone > 0.0))
        deadZone = 0.0;
    if (deadZone >= 1.0)
        return 0;
    double v = raw < 0 ? raw / 32768.0 : raw / 32767.0;
    if (v > 1.0)
        v = 1.0;
    else if (v < -1.0)
        v = -1.0;
    double magnitude = std::fabs(v);
    if (magnitude <= deadZone)
        return 0;
    // Example: a dead zone of 0.2 and a raw 16384 give v of about 0.5, so (0.5 - 0.2) / 0.8 * 1000
    // = 375.
    double scaled = (magnitude - deadZone) / (1.0 - deadZone) * JOYSTICK_AXIS_RANGE;
    int32_t out = static_cast<int32_t>(std::lround(scaled));
    if (out > JOYSTICK_AXIS_RANGE)
        out = JOYSTICK_AXIS_RANGE;
    return v < 0 ? -out : out;
}

} // namespace platform
