/*
 * Keeps the engine's clock from a high-resolution counter when one is given, else from a
 * millisecond clock. getPhysicalTime reads the counter from its start, calibrates it once against
 * the millisecond clock after five seconds, and never returns less than its last result. getTime
 * subtracts what onOVXmodeChange adds to timeOrigin across the mode changes it watches.
 */
#include "engine/core/TimeKeeper.h"

#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "platform/System.h"

#include <cmath>

OVX_DEFINE_CLASS_NO_FACTORY(TimeKeeper, TimeKeeper)

TimeKeeper::Clocks TimeKeeper::systemClocks()
{
    Clocks c;
    c.counter = [] { return platform::counterNow(); };
    c.frequency = platform::COUNTER_FREQUENCY;
    c.milliseconds = [] { return static_cast<uint32_t>(platform::monotonicMs()); };
    return c;
}

TimeKeeper::TimeKeeper() : TimeKeeper(systemClocks()) {}

TimeKeeper::TimeKeeper(Clocks c) : clocks(std::move(c))
{
    OVX_LOG(L"Starting...");
    // The system sleeps to the millisecond; there is no resolution to ask for.
    const int periodMin = 1, periodMax = 1000000;
    OVX_LOG(L"Multimedia timer granularity: wPeriodMin=%d", periodMin);
    OVX_LOG(L"Multimedia timer granularity: wPeriodMax=%d", periodMax);
    // The fixed bounds make this 1 ms.
    timerGranularity = std::min(std::max(1, periodMin), periodMax);
    OVX_LOG(L"Using a timer granularity of %d ms.", timerGranularity);

    // A missing counter, or a frequency of 0 or below, leaves the keeper on the millisecond clock
    // alone.
    counterFrequency = clocks.counter ? clocks.frequency : 0;
    if (counterFrequency <= 0) {
        counterFrequency = 0;
        OVX_LOG(L"QueryPerformanceFrequency failed (no high-performance counter available).");
    } else {
        OVX_LOG(L"Created high performance counter, %lld Hz.", static_cast<long long>(counterFrequency));
        timerPeriod = 1.0 / static_cast<double>(counterFrequency);
        bHasHighResCounter = true;
        counterStart = clocks.counter();
    }
    absoluteTimeOrigin = clocks.milliseconds() / 1000.0;

    // The logged value is how much the second 1 ms sleep, with its clock reads, took beyond 1 ms.
    platform::sleepMs(1);
    double t1 = getTime() + 0.001;
    platform::sleepMs(1);
    double t2 = getTime();
    OVX_LOG(L"sleep() accuracy: %.3lf ms.", (t2 - t1) * 1000.0);
    OVX_LOG(L"absoluteTimeOrigin: %.6lf.", absoluteTimeOrigin);
    OVX_LOG(L"Started.");
}

TimeKeeper::~TimeKeeper() = default;

double TimeKeeper::getAbsoluteTime() const
{
    return clocks.milliseconds() / 1000.0 - absoluteTimeOrigin;
}

double TimeKeeper::getPhysicalTime()
{
    double t;
    if (!bHasHighResCounter) {
        t = getAbsoluteTime();
    } else {
        t = static_cast<double>(clocks.counter() - counterStart) * timerPeriod;
        // The check runs once more than five seconds have passed, and bCalibrated stops it after
        // the first time.
        if (t > 5.0 && !bCalibrated)
            calibrate(t);
    }
    // A reading below the previous one, as a calibration can cause, returns the previous value
    // instead.
    if (t < lastPhysicalTime)
        t = lastPhysicalTime;
    lastPhysicalTime = t;
    return t;
}

void TimeKeeper::calibrate(double t)
{
    const std::wstring fn = L"TimeKeeper::getPhysicalTime";
    ovxLogFrom(fn, L"Calibrating timerPeriod...");
    double a = getAbsoluteTime();
    ovxLogFrom(fn, format(L"getAbsoluteTime() delta: %.9lf", a));
    ovxLogFrom(fn, format(L"QueryPerformanceCounter() delta: %.9lf", t));
    // The counter's relative difference from the millisecond clock: t 5.2 against a 5.0 gives
    // 0.04, above the 0.02 limit, while 5.05 gives 0.01 and is left alone. An a of 0 counts as no
    // drift.
    double drift = a != 0.0 ? (t - a) / a : 0.0;
    ovxLogFrom(fn, format(L"QueryPerformanceCounter() drift: %.9lf%%", drift * 100.0));
    if (std::fabs(drift) > 0.02) {
        ovxLogFrom(fn, L"WARNING: Skew is too great. Calibrating...");
        auto shift = static_cast<int64_t>(static_cast<double>(counterFrequency) * drift * t);
        ovxLogFrom(fn, format(L"HPCdrift: %lld", static_cast<long long>(shift)));
        double scale = a / t;
        ovxLogFrom(fn, format(L"Period scaling factor: %.6lf", scale));
        // Both the start and the period change, and later readings use the two together.
        counterStart -= shift;
        timerPeriod *= scale;
        ovxLogFrom(fn, format(L"QueryPerformanceCounter() delta (after adjustment): %.9lf",
                              static_cast<double>(clocks.counter() - counterStart) * timerPeriod));
    }
    bCalibrated = true;
}

void TimeKeeper::onOVXmodeChange(int oldMode, int newMode)
{
    bool bTickWhilePaused = ovx && ovx->bTickWhilePaused;
    // When the engine ticks while paused, the paused mode counts as running. Only a step from that
    // mode to the one just below starts discarding, and only the step back stops it; a jump across
    // two modes does neither.
    int runningLow = bTickWhilePaused ? MODE_PAUSED : MODE_OK;
    bool bStart = oldMode == runningLow && newMode == runningLow - 1;
    bool bStop = oldMode == runningLow - 1 && newMode == runningLow;
    if (bStart) {
        discardStart = getPhysicalTime();
        OVX_LOG(L"Starting to discard time at %.3lf.", discardStart);
    } else if (bStop) {
        timeOrigin += getPhysicalTime() - discardStart;
        OVX_LOG(L"Discarded time is now %.3lf.", timeOrigin);
    }
}
