// The frame-interval count: each interval between two shown frames is
// within the tolerance of the target, longer or shorter.
#include "engine/core/FrameIntervals.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double HZ60 = 1.0 / 60.0;

struct Case {
    const char* what;
    std::vector<double> shown; // seconds
    double target;
    int count, within, longer;
};

// The tolerance is 1 ms, as the summary text says: 0.9 ms off stays within and 1.1 ms off does
// not. With frames at 0, 1/60 + 0.0011 and 2/60, the first interval is 1.1 ms long and the second
// 1.1 ms short, so 2 are counted, 0 are within and 1 is longer.
TEST(FrameIntervalsTest, CountsEachIntervalAgainstTheTarget)
{
    const Case cases[] = {
        {"nothing shown", {}, HZ60, 0, 0, 0},
        {"one frame starts the count", {5.0}, HZ60, 0, 0, 0},
        {"on target", {1.0, 1.0 + HZ60, 1.0 + 2 * HZ60}, HZ60, 2, 2, 0},
        {"0.9 ms off either way is within", {0.0, HZ60 + 0.0009, 2 * HZ60}, HZ60, 2, 2, 0},
        {"1.1 ms late and 1.1 ms early", {0.0, HZ60 + 0.0011, 2 * HZ60}, HZ60, 2, 0, 1},
        {"a dropped frame is one long interval", {0.0, HZ60, 3 * HZ60, 4 * HZ60}, HZ60, 3, 2, 1},
        {"another target", {0.0, 0.010, 0.020, 0.0375}, 0.010, 3, 2, 1},
    };
    for (const Case& c : cases) {
        FrameIntervals f;
        for (double t : c.shown)
            f.frameShown(t, c.target);
        EXPECT_EQ(f.count(), c.count) << c.what;
        EXPECT_EQ(f.within(), c.within) << c.what;
        const std::wstring s = f.summary();
        // Longer is read only from the summary; the trailing comma keeps "longer: 1" from matching
        // "longer: 10".
        EXPECT_NE(s.find(L"longer: " + std::to_wstring(c.longer) + L","), std::wstring::npos) << c.what;
    }
}

TEST(FrameIntervalsTest, ResetAndSinceCountOnlyTheLaterIntervals)
{
    FrameIntervals f;
    for (double t : {0.0, 0.5, 0.5 + HZ60})
        f.frameShown(t, HZ60);
    const FrameIntervals before = f;
    for (double t : {0.5 + 2 * HZ60, 0.5 + 3 * HZ60, 1.0})
        f.frameShown(t, HZ60);
    // The later stretch counts from the snapshot's last frame: 1/60, 1/60 and then 0.45 s, so 2 of
    // 3 are within, 66.67 %.
    const FrameIntervals later = f.since(before);
    EXPECT_EQ(later.count(), 3);
    EXPECT_EQ(later.within(), 2);
    EXPECT_NEAR(later.percentWithin(), 200.0 / 3.0, 1e-9);
    EXPECT_EQ(later.summary(), L"frame intervals: 3, within 1 ms of the target: 66.67 %, longer: 1, shorter: 0");

    f.reset();
    EXPECT_EQ(f.count(), 0);
    EXPECT_DOUBLE_EQ(f.percentWithin(), 100.0);
    f.frameShown(7.0, HZ60); // a new start, not an interval from 1.0
    EXPECT_EQ(f.count(), 0);
}

} // namespace
