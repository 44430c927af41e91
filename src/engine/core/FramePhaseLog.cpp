/*
 * frameStarted clears the per-frame texture counters, and textureMade and Building fill them.
 * frameShown copies the counters into the frame's phases and, during a stretch begun by start,
 * counts the frame's interval and keeps the frames that missed for report.
 */
#include "engine/core/FramePhaseLog.h"

#include "engine/core/SystemUtils.h"
#include "platform/System.h"

#include <cmath>

FramePhaseLog framePhases;

void FramePhaseLog::frameStarted()
{
    numMade = 0;
    madeTime = 0.0;
    madeNames.clear();
    numBuilt = 0;
    builtTime = 0.0;
    buildTime = 0.0;
}

void FramePhaseLog::textureMade(double seconds, const std::wstring& name)
{
    // While any build is open, textures count as made ahead rather than on first use, and their
    // names are not kept.
    if (buildDepth > 0) {
        ++numBuilt;
        builtTime += seconds;
        return;
    }
    ++numMade;
    madeTime += seconds;
    madeNames.push_back(name);
}

FramePhaseLog::Building::Building(FramePhaseLog& log) : log(log), started(platform::monotonicSeconds())
{
    ++log.buildDepth;
}

FramePhaseLog::Building::~Building()
{
    // Only the outermost build adds its time, so nested builds are not counted twice.
    if (--log.buildDepth == 0)
        log.buildTime += platform::monotonicSeconds() - started;
}

void FramePhaseLog::start(double span)
{
    pendingSpan = span;
    // The stretch begins at the next frameShown, which sets end from pendingSpan. counted restarts
    // with no last time, so that first frame adds no interval.
    end = -1.0;
    numShown = 0;
    counted.reset();
    kept.clear();
}

void FramePhaseLog::frameShown(double time, double target, Phases phases)
{
    phases.numLoads = numMade;
    phases.loads = madeTime;
    phases.build = buildTime;
    phases.numBuilt = numBuilt;
    phases.built = builtTime;
    // lastShown advances on every frame, inside a stretch or not, so a kept frame's interval
    // always runs from the frame just before it.
    const double interval = lastShown >= 0.0 ? time - lastShown : 0.0;
    lastShown = time;
    if (pendingSpan > 0.0) {
        end = time + pendingSpan;
        pendingSpan = 0.0;
    }
    if (end < 0.0 || time > end)
        return;
    ++numShown;
    const int countBefore = counted.count(), withinBefore = counted.within();
    counted.frameShown(time, target);
    // A frame missed when an interval was counted but within did not grow, so frames that are too
    // long and too short are both kept.
    const bool bMissed = counted.count() > countBefore && counted.within() == withinBefore;
    if (bMissed && static_cast<int>(kept.size()) < MAX_KEPT)
        kept.push_back({numShown, interval, phases, madeNames});
}

std::vector<std::wstring> FramePhaseLog::report() const
{
    std::vector<std::wstring> lines{counted.summary()};
    auto ms = [](double s) { return s * 1000.0; };
    for (const Kept& k : kept) {
        const Phases& p = k.phases;
        std::wstring line = format(L"frame %d: %.1lf ms: before %.1lf, tick %.1lf (build %.1lf, %d made %.1lf), render "
                                   L"%.1lf (%d loads %.1lf), finish %.1lf, wait %.1lf, present %.1lf, page faults %llu",
                                   k.index, ms(k.interval), ms(p.before), ms(p.tick), ms(p.build), p.numBuilt,
                                   ms(p.built), ms(p.render), p.numLoads, ms(p.loads), ms(p.finish), ms(p.wait),
                                   ms(p.present), static_cast<unsigned long long>(p.pageFaults));
        for (size_t i = 0; i < k.firstUsed.size(); ++i)
            line += (i == 0 ? L"; first used: " : L", ") + k.firstUsed[i];
        lines.push_back(line);
    }
    const int numMissed = counted.count() - counted.within();
    // Missed frames beyond MAX_KEPT still show up as a single count line.
    if (numMissed > static_cast<int>(kept.size()))
        lines.push_back(format(L"%d more long frames not kept", numMissed - static_cast<int>(kept.size())));
    return lines;
}
