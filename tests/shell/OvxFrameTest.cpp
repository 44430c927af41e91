#include "ShellFixture.h"

#include "engine/core/OvxBase.h"
#include "engine/core/TimeKeeper.h"
#include "platform/System.h"

namespace {

constexpr int32_t LOST = static_cast<int32_t>(0x88760868u);
constexpr int32_t NOT_RESET = static_cast<int32_t>(0x88760869u);

// Counts its ticks and renders.
struct Root : OvxBase {
    int ticks = 0, renders = 0;
    void tick(double t, double dt) override
    {
        ++ticks;
        OvxBase::tick(t, dt);
    }
    void render() override { ++renders; }
};

} // namespace

TEST_F(ShellFixture, FocusLostPausesAndDiscardsTimeUntilItReturns)
{
    Ovx& e = build();
    Root root;
    e.timer.interval = 0.02;
    e.frame(&root);
    e.frame(&root);
    EXPECT_EQ(root.ticks, 2);
    double before = e.getTime();

    e.bHasFocus = false;
    e.frame(&root); // switches, nothing else
    EXPECT_EQ(e.ovxMode, MODE_PAUSED);
    EXPECT_EQ(root.renders, 2);
    int sleepsBefore = clock.sleeps;
    e.frame(&root);
    e.frame(&root);
    EXPECT_EQ(root.ticks, 2) << "no tick while paused";
    EXPECT_EQ(root.renders, 4) << "paused frames still render";
    EXPECT_EQ(clock.sleeps - sleepsBefore, 2) << "500 ms sleep per paused frame";
    clock.advance(10.0);

    e.bHasFocus = true;
    e.frame(&root); // back to running; this frame does not tick
    EXPECT_EQ(e.ovxMode, MODE_OK);
    EXPECT_EQ(root.ticks, 2);
    // The time away (two half-second sleeps and ten seconds) is discarded.
    EXPECT_LT(e.getTime() - before, 0.1);
    e.frame(&root);
    EXPECT_EQ(root.ticks, 3);
    EXPECT_LT(e.getFrameDelta(), 0.1) << "the next delta is one frame, not the time away";

    std::string text = log();
    EXPECT_TRUE(has(text, "Ovx::changeOVXmode(): Changing mode from 3 to 2.\r\n"));
    EXPECT_TRUE(has(text, "TimeKeeper::onOVXmodeChange(): Starting to discard time at "));
    EXPECT_TRUE(has(text, "TimeKeeper::onOVXmodeChange(): Discarded time is now "));
}

TEST_F(ShellFixture, TickWhilePausedKeepsRunning)
{
    writeUser("[Ovx]\nbTickWhilePaused=Yes\n");
    Ovx& e = build();
    Root root;
    e.bHasFocus = false;
    e.frame(&root);
    int sleeps = clock.sleeps;
    e.frame(&root);
    e.frame(&root);
    EXPECT_EQ(root.ticks, 2);
    EXPECT_EQ(clock.sleeps - sleeps, 2) << "only the frame timer waits";
}

TEST_F(ShellFixture, LostDeviceFreezesAndRecoversThroughPaused)
{
    Ovx& e = build();
    Root root;
    services->cooperativeLevel = LOST;
    e.frame(&root);
    EXPECT_EQ(e.ovxMode, MODE_FROZEN);
    e.frame(&root); // still lost: logged, sleeps a second
    EXPECT_EQ(e.ovxMode, MODE_FROZEN);
    EXPECT_EQ(root.renders, 0);

    // A device that can be reset is restored at once.
    services->cooperativeLevel = NOT_RESET;
    services->bRestoreOk = false;
    e.frame(&root);
    EXPECT_EQ(e.ovxMode, MODE_FROZEN);
    services->bRestoreOk = true;
    e.frame(&root);
    EXPECT_EQ(e.ovxMode, MODE_PAUSED);
    services->cooperativeLevel = 0;
    e.frame(&root);
    EXPECT_EQ(e.ovxMode, MODE_OK);

    std::vector<std::string> modes;
    for (const auto& c : calls)
        if (c.rfind("mode", 0) == 0)
            modes.push_back(c);
    EXPECT_EQ(modes, (std::vector<std::string>{"mode 3>2", "mode 2>1", "mode 1>2", "mode 2>3"}));
    std::string text = log();
    EXPECT_TRUE(has(text, "OK dxDevice->TestCooperativeLevel() returned "));
    EXPECT_TRUE(has(text, "FROZEN dxDevice->TestCooperativeLevel() returned "));
    EXPECT_TRUE(has(text, "restorePresentation() failed. Aborting..."));
}

TEST_F(ShellFixture, ModeRequestForTheCurrentModeNotifiesNobody)
{
    Ovx& e = build();
    calls.clear();
    e.changeOVXmode(MODE_OK);
    EXPECT_TRUE(calls.empty());
    std::string text = log();
    EXPECT_TRUE(has(text, "Change request from 3 to 3"));
    EXPECT_FALSE(has(text, "Notifying"));
    EXPECT_TRUE(has(text, "Mode change complete."));
}

TEST_F(ShellFixture, PresentationChangeFreezesAtTheEndOfAFrame)
{
    Ovx& e = build();
    Root root;
    e.bPresentationChangePending = true;
    e.frame(&root);
    EXPECT_EQ(root.ticks, 1) << "the frame itself completes";
    EXPECT_EQ(e.ovxMode, MODE_FROZEN);
    EXPECT_FALSE(e.bPresentationChangePending);
}

TEST_F(ShellFixture, FramesArePacedOneIntervalAfterThePreviousWait)
{
    Ovx& e = build();
    Root root;
    e.timer.interval = 0.02;
    e.timer.restart(e.getTime());
    double start = e.timer.lastTick;
    for (int i = 0; i < 5; ++i)
        e.frame(&root);
    EXPECT_NEAR(e.timer.lastTick - start, 0.1, 1e-9);
    EXPECT_NEAR(e.getFrameDelta(), 0.02, 1e-9);

    // A frame longer than the interval does not wait, and the next deadline
    // counts from its end.
    clock.advance(0.05);
    int sleeps = clock.sleeps;
    e.frame(&root);
    EXPECT_EQ(clock.sleeps, sleeps);
    EXPECT_NEAR(e.timer.lateness, 0.03, 1e-9);
    EXPECT_EQ(e.frameNumber, 6);
    EXPECT_GT(e.frameRate, 0.0);
}

TEST_F(ShellFixture, EachDeadlineIsOneIntervalAfterTheEndOfThePreviousWait)
{
    // Frame by frame: how long the frame's own work takes and how late the
    // sleep then wakes. However late a wait ended, the next deadline is one
    // interval after that end, so the next frame is never shorter.
    struct Step {
        double work;      // seconds
        double oversleep; // seconds
        bool bSleeps;
    };
    const double period = 1.0 / 60.0;
    const Step steps[] = {
        {0.0, 0.0, true},
        {0.0, 0.0007, true}, // late within a millisecond
        {0.0, 0.0, true},
        {0.0, 0.003, true},
        {0.005, 0.0004, true},
        {0.0, 0.0, true},
        {0.05, 0.0, false}, // longer than the interval: no wait
        {0.0, 0.0, true},
        {0.016, 0.0009, true},
        {0.0, 0.0, true},
    };
    Ovx& e = build();
    Root root;
    e.timer.interval = period;
    e.frame(&root);
    double oversleep = 0.0;
    std::vector<double> deadlines; // monotonic seconds
    platform::setSleepOverride([&](double deadline) {
        deadlines.push_back(deadline);
        if (deadline > clock.now)
            clock.now = deadline + oversleep;
    });
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(n++);
        const double previousEnd = clock.now; // the previous wait's end: nothing runs after it
        const double previousTick = e.timer.lastTick;
        deadlines.clear();
        oversleep = s.oversleep;
        clock.advance(s.work);
        e.frame(&root);
        ASSERT_EQ(deadlines.size(), s.bSleeps ? 1u : 0u);
        if (s.bSleeps) {
            EXPECT_NEAR(deadlines[0] - previousEnd, period, 1e-7);
        }
        // Engine time counts whole nanoseconds.
        const double length = s.bSleeps ? period + s.oversleep : s.work;
        EXPECT_NEAR(clock.now - previousEnd, length, 1e-7);
        EXPECT_NEAR(e.timer.lastTick - previousTick, length, 1e-7);
        EXPECT_NEAR(e.getFrameDelta(), length, 1e-7);
        EXPECT_NEAR(e.timer.lateness, length - period, 1e-7);
    }
}

TEST_F(ShellFixture, ScreenshotOncePerPressAndTgaWithRightShift)
{
    Ovx& e = build();
    Root root;
    services->held = {0x43};
    e.frame(&root);
    services->wasHeld = {0x43};
    e.frame(&root);
    e.frame(&root);
    ASSERT_EQ(services->screenshots.size(), 1u);
    EXPECT_EQ(services->screenshots[0].substr(services->screenshots[0].size() - 4), L".bmp");
    services->wasHeld.clear();
    services->held = {0x43, 0x36};
    e.frame(&root);
    ASSERT_EQ(services->screenshots.size(), 2u);
    const std::wstring& tga = services->screenshots[1];
    EXPECT_EQ(tga.substr(tga.size() - 4), L".tga");
    EXPECT_EQ(tga.rfind(getUserDataPath() + L"PV7Emberfeast ", 0), 0u);
}

TEST_F(ShellFixture, SlowAndFastKeysOnlyOutsideReleaseMode)
{
    for (bool bRelease : {true, false}) {
        writeUser(bRelease ? "[Ovx]\ndebugCode=1\n" : "[Ovx]\ndebugCode=61093\n");
        Ovx& e = build();
        e.timer.previousTick = 1.0;
        e.timer.lastTick = 1.1;
        services->held = {0x57};
        EXPECT_NEAR(e.getFrameDelta(), bRelease ? 0.1 : 0.5, 1e-12);
        services->held = {0x44};
        EXPECT_NEAR(e.getFrameDelta(), bRelease ? 0.1 : 0.01, 1e-12);
        delete engine;
        engine = nullptr;
    }
}

TEST_F(ShellFixture, TheTimerWaitsAfterThePresentSoTheDrawingsLengthShowsInTheIntervals)
{
    // A frame is shown when its drawing ends, then the timer waits one
    // interval from the end of the last wait: the time between two frames
    // shown is the period plus the change in the drawing's length. Steady
    // drawing keeps every interval on the beat; drawing that changes by more
    // than the millisecond of tolerance shows in each interval.
    struct SlowRoot : OvxBase {
        FakeClock* clock = nullptr;
        std::vector<double> work; // seconds, one per frame, round and round
        size_t next = 0;
        void render() override { clock->advance(work[next++ % work.size()]); }
    };
    struct Case {
        std::vector<double> work;
        int within; // of nine intervals
    };
    const Case cases[] = {
        {{0.005}, 9},
        {{0.003, 0.012, 0.005, 0.015, 0.001}, 0},
        {{0.005, 0.0055}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.work.size());
        Ovx& e = build();
        e.timer.interval = 1.0 / 60.0;
        SlowRoot root;
        root.clock = &clock;
        root.work = c.work;
        for (int i = 0; i < 10; ++i)
            e.frame(&root);
        EXPECT_EQ(e.frameIntervals.count(), 9);
        EXPECT_EQ(e.frameIntervals.within(), c.within);
        delete engine;
        engine = nullptr;
        ovx = nullptr;
    }
}
