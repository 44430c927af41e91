#pragma once
// The engine's clock. Physical time is seconds since the time keeper was
// created, never decreasing; engine time is physical time less the time
// discarded while the engine was not running (no focus, device lost).
#include "engine/core/OvxBase.h"

#include <cstdint>
#include <functional>

class TimeKeeper : public OvxBase {
    OVX_DECLARE_CLASS();

public:
    // The two clocks the keeper reads: a high-resolution counter and a
    // millisecond clock that the counter is checked against once.
    struct Clocks {
        std::function<int64_t()> counter; // counts; empty: no high-resolution counter
        int64_t frequency = 0;            // counts per second
        std::function<uint32_t()> milliseconds;
    };
    static Clocks systemClocks();

    TimeKeeper();
    explicit TimeKeeper(Clocks clocks);
    ~TimeKeeper() override;

    double getPhysicalTime();
    double getTime() { return getPhysicalTime() - timeOrigin; }
    // Millisecond-clock seconds since construction.
    double getAbsoluteTime() const;
    void onOVXmodeChange(int oldMode, int newMode) override;

    int64_t counterStart = 0;
    int64_t counterFrequency = 0;
    double timerPeriod = 0.0; // seconds per count
    bool bHasHighResCounter = false;
    int timerGranularity = 1; // ms
    double discardStart = 0.0;
    double timeOrigin = 0.0; // total discarded time
    double lastPhysicalTime = 0.0;
    double absoluteTimeOrigin = 0.0; // seconds of the millisecond clock at construction
    bool bCalibrated = false;

private:
    void calibrate(double t);
    Clocks clocks;
};
