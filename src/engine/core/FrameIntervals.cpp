/*
 * Counts each gap between shown frames against a target; the counts can be reset or taken as the
 * difference between two snapshots.
 */
#include "engine/core/FrameIntervals.h"

#include "engine/core/SystemUtils.h"

#include <cmath>

void FrameIntervals::frameShown(double time, double target)
{
    if (lastShown >= 0.0) {
        // With a 16.7 ms target, a 17.5 ms gap is 0.8 ms off and counts as within, and a 19 ms gap
        // counts as longer. A 15 ms gap is neither, and summary derives it as shorter.
        const double off = (time - lastShown) - target;
        ++numIntervals;
        if (std::fabs(off) <= TOLERANCE)
            ++numWithin;
        else if (off > 0.0)
            ++numLonger;
    }
    lastShown = time;
}

void FrameIntervals::reset()
{
    *this = FrameIntervals();
}

FrameIntervals FrameIntervals::since(const FrameIntervals& earlier) const
{
    FrameIntervals d = *this;
    d.numIntervals -= earlier.numIntervals;
    d.numWithin -= earlier.numWithin;
    d.numLonger -= earlier.numLonger;
    return d;
}

double FrameIntervals::percentWithin() const
{
    return numIntervals > 0 ? 100.0 * numWithin / numIntervals : 100.0;
}

std::wstring FrameIntervals::summary() const
{
    return format(L"frame intervals: %d, within 1 ms of the target: %.2lf %%, longer: %d, shorter: %d", numIntervals,
                  percentWithin(), numLonger, numIntervals - numWithin - numLonger);
}
