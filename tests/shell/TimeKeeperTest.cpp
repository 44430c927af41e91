#include "engine/core/Ovx.h"
#include "engine/core/TimeKeeper.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A counter of 1024 counts a second (so that the arithmetic is exact) that
// runs `rate` times as fast as the millisecond clock, both driven by the test.
struct Clocks {
    double seconds = 0.0;
    double rate = 1.0;
    int64_t counterOffset = 0;
    TimeKeeper::Clocks make()
    {
        TimeKeeper::Clocks c;
        c.counter = [this] { return static_cast<int64_t>(seconds * rate * 1024.0) + counterOffset; };
        c.frequency = 1024;
        c.milliseconds = [this] { return static_cast<uint32_t>(seconds * 1000.0); };
        return c;
    }
};

} // namespace

TEST(TimeKeeperTest, DriftAboveTwoPercentIsCorrectedWithoutAJump)
{
    FakeClock fake; // the start-up sleeps
    struct Case {
        double rate;
        bool bCorrected;
    };
    // At 6.25 s of the millisecond clock: 2 % exactly is left alone.
    for (Case c : {Case{1.02, false}, Case{1.03, true}, Case{0.96, true}, Case{1.0, false}}) {
        Clocks clocks;
        clocks.rate = c.rate;
        TimeKeeper tk(clocks.make());
        clocks.seconds = 6.25;
        double t = tk.getPhysicalTime();
        EXPECT_TRUE(tk.bCalibrated);
        EXPECT_DOUBLE_EQ(t, 6.25 * c.rate) << "the calibrating call returns the counter's time";
        clocks.seconds = 7.25;
        double later = tk.getPhysicalTime();
        if (c.bCorrected)
            EXPECT_NEAR(later - t, 1.0, 3e-3) << c.rate << ": advances at the millisecond clock's rate";
        else
            EXPECT_NEAR(later - t, c.rate, 1e-3) << c.rate;
    }
}

TEST(TimeKeeperTest, TimeNeverRunsBackwards)
{
    FakeClock fake;
    Clocks clocks;
    TimeKeeper tk(clocks.make());
    clocks.seconds = 2.0;
    double t = tk.getPhysicalTime();
    clocks.counterOffset = -512; // a glitch half a second back
    EXPECT_DOUBLE_EQ(tk.getPhysicalTime(), t);
    clocks.seconds = 3.0;
    EXPECT_NEAR(tk.getPhysicalTime(), 2.5, 1e-9);
}

TEST(TimeKeeperTest, WithoutCounterTheMillisecondClockServes)
{
    FakeClock fake;
    Clocks clocks;
    clocks.seconds = 100.0;
    TimeKeeper::Clocks c = clocks.make();
    c.counter = nullptr;
    TimeKeeper tk(c);
    EXPECT_FALSE(tk.bHasHighResCounter);
    clocks.seconds = 101.5;
    EXPECT_NEAR(tk.getPhysicalTime(), 1.5, 1e-9);
}

TEST(TimeKeeperTest, DiscardingFollowsTheRunningModes)
{
    FakeClock fake;
    Ovx engine;
    ovx = &engine;
    Clocks clocks;
    TimeKeeper tk(clocks.make());
    struct Step {
        bool bTickWhilePaused;
        int from, to;
        double origin; // timeOrigin after the step, one second later
    };
    // Each step happens one second after the previous one.
    const Step steps[] = {
        {false, MODE_OK, MODE_PAUSED, 0.0},   // starts discarding
        {false, MODE_PAUSED, MODE_FROZEN, 0.0},
        {false, MODE_FROZEN, MODE_PAUSED, 0.0},
        {false, MODE_PAUSED, MODE_OK, 3.0},   // three seconds away
        {true, MODE_OK, MODE_PAUSED, 3.0},    // still running
        {true, MODE_PAUSED, MODE_FROZEN, 3.0}, // starts discarding
        {true, MODE_FROZEN, MODE_PAUSED, 4.0},
    };
    for (const Step& s : steps) {
        clocks.seconds += 1.0;
        engine.bTickWhilePaused = s.bTickWhilePaused;
        tk.onOVXmodeChange(s.from, s.to);
        EXPECT_NEAR(tk.timeOrigin, s.origin, 1e-9) << s.from << ">" << s.to;
    }
    ovx = nullptr;
}
