#include "engine/core/OvxTimer.h"

#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/SystemUtils.h"
#include "platform/System.h"

void OvxTimer::restart(double now)
{
    lastTick = now;
    previousTick = now;
}

void OvxTimer::wait()
{
    double now = ovx ? ovx->getTime() : 0.0;
    const double deadline = lastTick + interval;
    double remaining = deadline - now;
    if (remaining > 0) {
        // An absolute deadline on the monotonic clock: a wake-up that comes
        // early sleeps again for what is left, never for a new whole interval.
        // One wait is capped at a second, as a stuck timer would be.
        double wait = remaining;
        if (wait > 1.0) {
            wait = 1.0;
        }
        platform::sleepUntil(platform::monotonicSeconds() + wait);
        if (remaining > 1.0)
            OVX_LOG(L"Warning: WaitForSingleObject timed out!");
    }
    double end = ovx ? ovx->getTime() : now;
    previousTick = lastTick;
    // The next deadline counts from the end of this wait, however late it
    // ended: a late frame never makes the next one shorter.
    lastTick = end;
    lateness = end - deadline;
}
