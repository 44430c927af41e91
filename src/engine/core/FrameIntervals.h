#pragma once
// The intervals between the frames the engine shows (one present to the
// next), counted against the frame timer's target period: how many there
// were and how many came within TOLERANCE of the target. Seconds.
#include <string>

class FrameIntervals {
public:
    static constexpr double TOLERANCE = 0.001; // seconds either side of the target

    // A frame was shown at `time`; the interval since the one before counts
    // against `target` (the first frame after a reset only starts the count).
    void frameShown(double time, double target);
    // Only interval counts: the next frame shown starts afresh.
    void reset();
    // The counts since `earlier`, a copy taken before (its last time kept).
    FrameIntervals since(const FrameIntervals& earlier) const;

    int count() const { return numIntervals; }
    int within() const { return numWithin; }
    // Percent of the intervals within the tolerance; 100 with none.
    double percentWithin() const;
    // "frame intervals: N, within 1 ms of the target: P %, longer: L, shorter: S"
    std::wstring summary() const;

private:
    double lastShown = -1.0; // negative: nothing shown since the last reset
    int numIntervals = 0;
    int numWithin = 0;
    int numLonger = 0; // beyond the tolerance above the target
};
