// The progress family's arithmetic on bare legs: the progress step, the
// derived and given rates, easings, closed paths, the sway and the line.
#include "engine/present/InterpolatedValue.h"
#include "game/objects/BezierPath.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverBezierWobble.h"
#include "game/objects/movers/MoverProgress.h"
#include "game/objects/movers/MoverRandomBezier.h"
#include "game/objects/movers/MoverToPoint.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double FRAME = 1.0 / 60.0;

// Frames of 1/60 s until the leg finishes (at most `limit`).
int framesToFinish(Mover& leg, int limit)
{
    // Counting starts at 1, so the result includes the finishing step: a leg that ends on its
    // 120th step returns 120, two seconds of 60 Hz frames. A leg still unfinished after `limit`
    // steps gives -1.
    for (int i = 1; i <= limit; ++i) {
        leg.step(0, FRAME);
        if (leg.bFinished)
            return i;
    }
    return -1;
}

// A straight path along +x, 400 units in four evenly parametrised segments.
void addStraightKnots(MoverBezier& leg, int count = 5)
{
    // Knots sit 100 units apart on the x axis, each with a handle a third of that spacing. The
    // default count of 5 makes four segments, 400 units in all; a count of 3 makes two segments,
    // 200 units.
    for (int i = 0; i < count; ++i)
        leg.local_addKnot({100.0f * i, 0, 0}, {100.0f / 3.0f, 0, 0});
}

} // namespace

TEST(ProgressLegTest, TheProgressStepFinishesAtOneAndClamps)
{
    // Each case sets a rate per second, a step length and a number of steps, then gives the
    // progress and finished flag expected after those steps.
    struct Case {
        float rate;
        double dt;
        int steps;
        float progress;
        bool bFinished;
    };
    // Traced: 0.5 × 1 s gives 0.5; two such steps give 1.0 and finish; one 3 s step gives 1.5,
    // clamped to exactly 1; five steps of -0.5 end clamped at 0 without finishing.
    const Case cases[] = {
        {0.5f, 1.0, 1, 0.5f, false},
        {0.5f, 1.0, 2, 1.0f, true},  // finished in the second step
        {0.5f, 3.0, 1, 1.0f, true},  // a larger step clamps in the finishing step
        {-0.5f, 1.0, 5, 0.0f, false}, // backwards never finishes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate * 10 + c.steps);
        MoverProgress leg;
        leg.rate = c.rate;
        for (int i = 0; i < c.steps; ++i) {
            // This is checked before every step, so a leg that finished one step early fails here.
            EXPECT_FALSE(leg.bFinished);
            leg.step(0, c.dt);
        }
        // Exact float equality holds because 0.5, 1 and the clamped 0 are all exact in binary.
        EXPECT_EQ(leg.progress, c.progress);
        EXPECT_EQ(leg.bFinished, c.bFinished);
    }
}

TEST(ProgressLegTest, ABezierOf400UnitsTakesTwoSecondsAtDerivedOrGivenRate)
{
    struct Case {
        float speed;
        bool bRateGiven;
        int knots;
    };
    // 200 units a second over 400; 0.5 a second whatever the length.
    const Case cases[] = {{200.0f, false, 5}, {0.5f, true, 5}, {0.5f, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        MoverBezier leg;
        addStraightKnots(leg, c.knots);
        // The flag chooses how `speed` is read. If false, it is units per second and divided by
        // the path length: 200 / 400 gives a rate of 0.5. If true, it is the rate itself. Either
        // way the leg takes two seconds, even on the 200-unit path made from 3 knots.
        leg.local_setSpeed(c.speed, c.bRateGiven);
        leg.local_start({}, 0, nullptr);
        const int n = framesToFinish(leg, 1000);
        // A one-frame tolerance covers the rounding from adding 1/60 steps.
        EXPECT_NEAR(n, 120, 1);
        // The leg must end on the last knot: 400 for five knots, 200 for three.
        EXPECT_NEAR(leg.position.x, 100.0f * (c.knots - 1), 1e-3f);
    }
}

TEST(ProgressLegTest, EasingSixFliesThereAndBackToTheFirstKnot)
{
    MoverBezier leg;
    addStraightKnots(leg);
    leg.local_setSpeed(0.5f, true);
    leg.local_setInterpolation(6);
    leg.local_start({}, 0, nullptr);
    float furthest = 0.0f;
    // The 200-step cap leaves room beyond the 120 frames a 0.5 rate needs. The loop stops as soon
    // as the leg finishes.
    for (int i = 0; i < 200 && !leg.bFinished; ++i) {
        leg.step(0, FRAME);
        // Only the furthest x reached is recorded, to show that the leg touched the far knot on
        // its way back.
        furthest = std::max(furthest, leg.position.x);
    }
    EXPECT_TRUE(leg.bFinished) << "it still finishes when the progress reaches 1";
    EXPECT_NEAR(furthest, 400.0f, 1e-2f);
    EXPECT_NEAR(leg.position.x, 0.0f, 1e-3f);
}

TEST(ProgressLegTest, AClosedPathLandsOnItsStartAgain)
{
    MoverBezier leg;
    const Vector3 a{0, 0, 0}, b{200, 0, 0}, c{100, 150, 0};
    leg.local_addKnot(a, {50, -50, 0});
    leg.local_addKnot(b, {50, 50, 0});
    leg.local_addKnot(c, {-80, 0, 0});
    // Closing the path adds a segment from the third knot back to the first, giving the three
    // segments checked next.
    leg.local_closePath();
    EXPECT_EQ(leg.path.countSegments(), 3);
    EXPECT_TRUE(leg.path.bLoop);
    // Rate 1 runs the whole loop in one second, so two half-second steps complete it.
    leg.local_setSpeed(1.0f, true);
    leg.local_start({}, 0, nullptr);
    leg.step(0, 0.5);
    // Halfway round the loop the leg must be well away from the start, so that landing on it later
    // shows the path really closed.
    EXPECT_GT(length(leg.position - a), 50.0f);
    leg.step(0, 0.5);
    EXPECT_TRUE(leg.bFinished);
    EXPECT_NEAR(leg.position.x, a.x, 1e-3f);
    EXPECT_NEAR(leg.position.y, a.y, 1e-3f);
}

TEST(ProgressLegTest, ALegWithoutSegmentsHoldsItsPosition)
{
    MoverBezier leg;
    MoverBezierWobble wobble;
    wobble.local_setup(100.0f, false, 20.0f, 3.0, 0.0f, 1.0f);
    // The cast gives the initializer list a single element type, so both the plain leg and the
    // wobble run through the same checks.
    for (MoverBezier* l : {&leg, static_cast<MoverBezier*>(&wobble)}) {
        l->local_addKnot({10, 10, 0}, {1, 0, 0}); // one knot: no segment yet
        // One knot has no segment, so whatever position is set here must survive the steps
        // unchanged.
        l->position = {5, 6, 0};
        l->local_setSpeed(100.0f, false);
        l->local_start({}, 0, nullptr);
        for (int i = 0; i < 3; ++i)
            l->step(0, FRAME);
        EXPECT_EQ(l->position, Vector3(5, 6, 0));
    }
}

TEST(ProgressLegTest, ALegOfNoLengthEndsOnItsFirstStepAtItsEnd)
{
    // Speed 0 over length 0 was 0/0: a NaN position for ever.
    for (float speed : {0.0f, 100.0f}) {
        SCOPED_TRACE(speed);
        MoverToPoint line;
        line.local_setup(speed, false, {30, 40, 0});
        // Starting on the target makes the line zero units long. It must still finish on its first
        // step, at the target, for speed 0 as well as 100.
        line.local_start({30, 40, 0}, 0, nullptr);
        line.step(0, FRAME);
        EXPECT_TRUE(line.bFinished);
        EXPECT_EQ(line.position, Vector3(30, 40, 0));

        MoverBezier curve;
        // Two equal knots with zero handles make a curve with no length.
        curve.local_addKnot({7, 8, 0}, {0, 0, 0});
        curve.local_addKnot({7, 8, 0}, {0, 0, 0});
        curve.local_setSpeed(speed, false);
        curve.local_start({}, 0, nullptr);
        curve.step(0, FRAME);
        EXPECT_TRUE(curve.bFinished);
        EXPECT_EQ(curve.position, Vector3(7, 8, 0));
    }
}

TEST(ProgressLegTest, ToPointIsMidLineAtHalfAndArrivesAfterThreeSeconds)
{
    MoverToPoint leg;
    leg.local_setup(100.0f, false, {300, 0, 0});
    // 100 units per second over 300 units takes 3 s, which is 180 frames. The start angle 2.0 is
    // replaced by the heading along +x.
    leg.local_start({0, 0, 0}, 2.0f, nullptr);
    EXPECT_EQ(leg.angle, 0.0f) << "heading along the line, the given angle unused";
    EXPECT_NEAR(framesToFinish(leg, 1000), 180, 1);
    EXPECT_EQ(leg.position, Vector3(300, 0, 0));

    MoverToPoint half;
    half.local_setup(0.5f, true, {100, -50, 0});
    // The midpoint of (-100, 50) and (100, -50) is the origin, where a 0.5 rate puts the leg after
    // one second.
    half.local_start({-100, 50, 0}, 0, nullptr);
    half.step(0, 1.0);
    EXPECT_EQ(half.progress, 0.5f);
    EXPECT_EQ(half.position, Vector3(0, 0, 0));

    // An overshooting easing is clamped to the line's ends.
    MoverToPoint back;
    back.local_setup(1.0f, true, {100, 0, 0});
    back.local_setInterpolation(6);
    back.local_start({0, 0, 0}, 0, nullptr);
    // Halfway through, easing 6 already puts the leg at the far end, as the there-and-back test
    // shows; the line does not carry it past 100.
    back.step(0, 0.5);
    EXPECT_EQ(back.position, Vector3(100, 0, 0));
}

TEST(ProgressLegTest, AWobbleStartsTwentyUnitsOffItsPathOnTheLeft)
{
    MoverBezierWobble leg;
    addStraightKnots(leg);
    // Rate 0.5 is given and the sway is 20 units wide. The fifth argument sets where the sway
    // starts, and the sixth sets how much the sway turns the heading.
    leg.local_setup(0.5f, true, 20.0f, 0.0, 0.0f, 1.0f);
    leg.local_start({}, 0, nullptr);
    // A zero step evaluates the current progress without advancing it, here at the first knot.
    leg.step(0, 0.0);
    EXPECT_NEAR(leg.position.x, 0.0f, 1e-4f);
    EXPECT_NEAR(leg.position.y, 20.0f, 1e-4f) << "the side at heading + pi/2";
    EXPECT_NEAR(leg.angle, InterpolatedValue::HALF_PI, 1e-5f) << "factor 1: a quarter turn with the sway";
    // Half a turn of sway later it is on the other side.
    leg.local_setup(0.5f, true, 20.0f, 0.0, InterpolatedValue::PI, 0.0f);
    leg.step(0, 0.0);
    EXPECT_NEAR(leg.position.y, -20.0f, 1e-4f);
    // 0 or a whole turn: the same heading.
    EXPECT_NEAR(std::cos(leg.angle), 1.0f, 1e-6f) << "factor 0: the path's heading";
}

TEST(ProgressLegTest, RandomBoundsAboveTenInSizeAreAbsolute)
{
    struct Case {
        float l, t, r, b;
        bool bAbsolute;
    };
    // A single bound of magnitude 10.5 is enough to make the bounds absolute. Bounds no larger
    // than 10 in magnitude, even when exactly 10, stay relative.
    const Case cases[] = {
        {-0.8f, 0.8f, 0.8f, -0.5f, false},
        {-300.0f, 200.0f, 300.0f, 100.0f, true},
        {-10.0f, 10.0f, 10.0f, -10.0f, false}, // exactly 10 is not above
        {0.0f, 0.0f, 0.0f, -10.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.b);
        MoverRandomBezier leg;
        leg.local_setup(100.0f, false, c.l, c.t, c.r, c.b, 200.0f);
        EXPECT_EQ(leg.bAbsolute, c.bAbsolute);
    }
    MoverRandomBezier sticky;
    sticky.local_setup(100.0f, false, -300, 200, 300, 100, 200);
    // The second set of bounds is small, yet `bAbsolute` stays true from the first call.
    sticky.local_setup(100.0f, false, -1, 1, 1, -1, 200);
    EXPECT_TRUE(sticky.bAbsolute) << "never cleared";
}
