// The frame-phase log of a stretch: its own interval count from the frame
// before it, the phases of each frame that missed the target, nothing
// outside the stretch.
#include "engine/core/FramePhaseLog.h"

#include <gtest/gtest.h>

namespace {

constexpr double HZ60 = 1.0 / 60.0;

FramePhaseLog::Phases renderTaking(double seconds)
{
    FramePhaseLog::Phases p;
    p.render = seconds;
    return p;
}

TEST(FramePhaseLogTest, CountsTheStretchAndKeepsThePhasesOfTheFramesThatMissed)
{
    FramePhaseLog log;
    // Before the stretch: shown, never counted.
    log.frameShown(9.0, HZ60, {});
    log.frameShown(10.0, HZ60, {});
    log.start(0.1);
    // A stretch started anew forgets the one before.
    log.frameShown(10.3, HZ60, renderTaking(0.4));
    log.frameShown(10.32, HZ60, renderTaking(0.4));
    // The first frame of the stretch starts its count and its second, however
    // long after the one before it came; then a frame 40 ms after it with 3
    // textures made, one on the beat, one early, one on the beat.
    log.start(0.2);
    log.frameShown(10.51, HZ60, renderTaking(0.002));
    log.frameStarted();
    for (double seconds : {0.005, 0.010, 0.005})
        log.textureMade(seconds, L"chick.png");
    FramePhaseLog::Phases faulting = renderTaking(0.035);
    faulting.pageFaults = 3000;
    log.frameShown(10.55, HZ60, faulting);
    log.frameStarted();
    log.frameShown(10.55 + HZ60, HZ60, renderTaking(0.002));
    log.frameShown(10.56 + HZ60, HZ60, renderTaking(0.002));
    log.frameShown(10.56 + 2 * HZ60, HZ60, renderTaking(0.002));
    // After the stretch: not counted.
    log.frameShown(11.0, HZ60, renderTaking(0.3));

    EXPECT_EQ(log.intervals().count(), 4);
    EXPECT_EQ(log.intervals().within(), 2);
    const std::vector<std::wstring> lines = log.report();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], L"frame intervals: 4, within 1 ms of the target: 50.00 %, longer: 1, shorter: 1");
    EXPECT_EQ(lines[1], L"frame 2: 40.0 ms: before 0.0, tick 0.0 (build 0.0, 0 made 0.0), render 35.0 (3 loads 20.0), "
                        L"finish 0.0, wait 0.0, present 0.0, page faults 3000; first used: chick.png, chick.png, chick.png");
    EXPECT_EQ(lines[2].rfind(L"frame 4: 10.0 ms:", 0), 0u) << lines[2];
}

// A wave built inside a frame: the textures it makes ahead count under its
// build, apart from those the frame's draws make on first use, and only the
// latter are named.
TEST(FramePhaseLogTest, CountsWhatABuildMakesUnderTheBuild)
{
    FramePhaseLog log;
    log.start(1.0);
    log.frameShown(1.0, HZ60, {});
    log.frameStarted();
    {
        FramePhaseLog::Building wave(log);
        log.textureMade(0.010, L"chicken.png");
        {
            FramePhaseLog::Building inner(log);
            log.textureMade(0.005, L"egg.png");
        }
        log.textureMade(0.010, L"wings.png");
    }
    log.textureMade(0.004, L"key.png");
    log.frameShown(1.1, HZ60, renderTaking(0.05));
    // The next frame starts with nothing made.
    log.frameStarted();
    log.frameShown(1.2, HZ60, renderTaking(0.05));

    const std::vector<std::wstring> lines = log.report();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[1].find(L"3 made 25.0), render 50.0 (1 loads 4.0)"), std::wstring::npos) << lines[1];
    EXPECT_TRUE(lines[1].ends_with(L"; first used: key.png")) << lines[1];
    EXPECT_NE(lines[2].find(L"(build 0.0, 0 made 0.0), render 50.0 (0 loads 0.0)"), std::wstring::npos) << lines[2];
    EXPECT_EQ(lines[2].find(L"first used"), std::wstring::npos) << lines[2];
}

TEST(FramePhaseLogTest, KeepsAtMostItsLimitAndCountsTheRest)
{
    FramePhaseLog log;
    log.start(100.0);
    const int numFrames = FramePhaseLog::MAX_KEPT + 6;
    for (int i = 0; i <= numFrames; ++i)
        log.frameShown(0.030 * i, HZ60, renderTaking(0.025));
    EXPECT_EQ(log.intervals().count(), numFrames);
    EXPECT_EQ(log.intervals().within(), 0);
    const std::vector<std::wstring> lines = log.report();
    ASSERT_EQ(lines.size(), static_cast<size_t>(FramePhaseLog::MAX_KEPT) + 2);
    EXPECT_EQ(lines.back(), L"6 more long frames not kept");
}

TEST(FramePhaseLogTest, NothingIsCountedBeforeAStart)
{
    FramePhaseLog log;
    for (double t : {0.0, 0.1, 0.1 + HZ60})
        log.frameShown(t, HZ60, renderTaking(0.09));
    EXPECT_EQ(log.intervals().count(), 0);
    EXPECT_EQ(log.report().size(), 1u);
}

} // namespace
