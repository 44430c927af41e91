/*
 * Checks the scalar easing value: the static interpolate curve chosen by number, and the eased
 * state (value, from, to, t, rate) that setValue and setTarget start and tick advances. It also
 * covers the angle mode, which stores a target on the shorter side of the turn. Numbers arriving
 * through acceptReplicated and acceptReplicatedType are checked, as are refusals of values that
 * are not finite and the fatal reports for a curve number out of range or a property view.
 */
#include "engine/present/InterpolatedValue.h"

#include "engine/core/SystemUtils.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr float PI = InterpolatedValue::PI;
constexpr float TWO_PI = InterpolatedValue::TWO_PI;
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

// Converts with the class's own PI, so expectations carry the same float rounding as the code
// under test.
float degrees(float d)
{
    return d * PI / 180.0f;
}

} // namespace

TEST(InterpolatedValueTest, TheNineCurvesAtQuarterSteps)
{
    struct Case {
        int type;
        float f[5]; // at t = 0, 0.25, 0.5, 0.75, 1
    };
    // The values fit these curves. Type 0 is t, 1 is t², 2 is 1 − (1 − t)², 3 is sin(πt/2), 4 is 1
    // − cos(πt/2) and 5 is (1 − cos πt)/2. Type 6 is sin πt, 7 a triangle peaking at 0.5, and 8 is
    // 1 − (2t − 1)². For example, type 2 at 0.25 gives 1 − 0.5625 = 0.4375, and types 6 to 8
    // return to 0 at t = 1.
    const Case cases[] = {
        {0, {0, 0.25f, 0.5f, 0.75f, 1}},
        {1, {0, 0.0625f, 0.25f, 0.5625f, 1}},
        {2, {0, 0.4375f, 0.75f, 0.9375f, 1}},
        {3, {0, 0.3826834f, 0.7071068f, 0.9238795f, 1}},
        {4, {0, 0.0761205f, 0.2928932f, 0.6173166f, 1}},
        {5, {0, 0.1464466f, 0.5f, 0.8535534f, 1}},
        {6, {0, 0.7071068f, 1, 0.7071068f, 0}},
        {7, {0, 0.5f, 1, 0.5f, 0}},
        {8, {0, 0.75f, 1, 0.75f, 0}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 5; ++i) {
            float t = 0.25f * static_cast<float>(i);
            EXPECT_NEAR(InterpolatedValue::interpolate(c.type, 0.0f, 1.0f, t), c.f[i], 1e-6f)
                << "type " << c.type << " t " << t;
            // From 10 to 30 the curve is scaled and moved.
            EXPECT_NEAR(InterpolatedValue::interpolate(c.type, 10.0f, 30.0f, t), 10.0f + 20.0f * c.f[i], 1e-4f)
                << "type " << c.type << " t " << t;
        }
    }
    // The progress is not clamped by the curve itself.
    EXPECT_FLOAT_EQ(InterpolatedValue::interpolate(0, 0.0f, 2.0f, 1.5f), 3.0f);
}

TEST(InterpolatedValueTest, AnUnknownCurveInCodeIsFatal)
{
    // -1 and 9 lie just outside the nine curve numbers 0 to 8.
    for (int type : {-1, 9}) {
        std::wstring text = expectFatal([&] { InterpolatedValue::interpolate(type, 0.0f, 1.0f, 0.5f); });
        // rfind at position 0 only looks at the start, so comparing with 0 checks that the report
        // begins with this prefix; the file part after it may be anything.
        EXPECT_EQ(text.rfind(format(L"Error: Unknown InterpolatedValue type (%d)\n Function: "
                                    L"InterpolatedValue::interpolate()\n File: ",
                                    type),
                             0),
                  0u)
            << wideToUtf8(text);
    }
}

TEST(InterpolatedValueTest, AnUnknownCurveFromOutsideIsRefused)
{
    // Made with type 3; a refused number must leave that type in place, while 8, the highest
    // curve, is taken.
    InterpolatedValue v(1.0f, 3, true, false);
    EXPECT_FALSE(v.acceptReplicatedType(9));
    EXPECT_FALSE(v.acceptReplicatedType(-7));
    EXPECT_EQ(v.type, 3);
    EXPECT_TRUE(v.acceptReplicatedType(8));
    EXPECT_EQ(v.type, 8);

    // Each call carries one number that is not finite and is refused as a whole, so rate keeps the
    // 1 from the constructor.
    EXPECT_FALSE(v.acceptReplicated(NaN, 0, 1, 0));
    EXPECT_FALSE(v.acceptReplicated(1, INF, 1, 0));
    EXPECT_FALSE(v.acceptReplicated(1, 0, -INF, 0));
    EXPECT_FALSE(v.acceptReplicated(1, 0, 1, NaN));
    EXPECT_EQ(v.rate, 1.0f);
    // Arguments are rate, from, to, t, in that order.
    EXPECT_TRUE(v.acceptReplicated(2, 3, 4, 0.5f));
    EXPECT_EQ(v.rate, 2.0f);
    EXPECT_EQ(v.from, 3.0f);
    EXPECT_EQ(v.to, 4.0f);
    EXPECT_EQ(v.t, 0.5f);
}

TEST(InterpolatedValueTest, ACopysNumbersSetTheirValueBeforeTheNextTick)
{
    // A joiner's copy and a call that starts a new ease from the value can
    // arrive together, before the owner's tick.
    struct Case {
        bool bClamp;
        int type;
        float t;
        float value;
    };
    const Case cases[] = {
        {true, 0, 1.0f, 4.0f},  // an ease that has ended
        {true, 0, 7.0f, 4.0f},  // the progress grows past 1; clamped, the value stays at the target
        {true, 0, 0.25f, 2.5f},
        {false, 0, 1.5f, 5.0f}, // unclamped overshoot
        {true, 2, 0.5f, 3.5f},  // quadratic out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "clamp " << c.bClamp << " type " << c.type << " t " << c.t);
        InterpolatedValue v(1.0f, c.type, c.bClamp, false);
        // Accepting the numbers sets value at once. Linear from 2 to 4 at t 0.25 is 2.5. At t 7,
        // clamped to 1, it is 4. Unclamped at 1.5 it is 2 + 2 × 1.5 = 5. Type 2 at 0.5 gives 2 + 2
        // × 0.75 = 3.5.
        ASSERT_TRUE(v.acceptReplicated(1.0f, 2.0f, 4.0f, c.t));
        EXPECT_FLOAT_EQ(v.value, c.value);
        v.setTarget(10.0f);
        EXPECT_FLOAT_EQ(v.from, c.value) << "the next ease starts where the copy's left it";
    }
    InterpolatedValue v(1.0f, 0, true, false);
    ASSERT_TRUE(v.acceptReplicated(1.0f, 2.0f, 4.0f, 0.5f));
    // With type 0 the value was 3; the new curve is applied to the same numbers, so type 1 at t
    // 0.5 gives 2 + 2 × 0.25 = 2.5.
    ASSERT_TRUE(v.acceptReplicatedType(1));
    EXPECT_FLOAT_EQ(v.value, 2.5f) << "a curve that arrives after the numbers applies to them";
}

TEST(InterpolatedValueTest, ClampedEaseReachesTheTargetAndStays)
{
    struct Case {
        bool bClamp;
        float after[4]; // value after each tick of 0.25 s at rate 2
    };
    // At rate 2 a step of 0.25 adds 0.5 to t, so 10 to 20 reaches the target after two ticks;
    // unclamped, t 1.5 and 2 carry the line on to 25 and 30.
    const Case cases[] = {
        {true, {15, 20, 20, 20}},
        {false, {15, 20, 25, 30}}, // linear overshoot
    };
    for (const Case& c : cases) {
        InterpolatedValue v(2.0f, 0, c.bClamp, false);
        v.setValue(10.0f);
        v.setTarget(20.0f);
        for (float expected : c.after) {
            v.tick(0.0, 0.25);
            EXPECT_FLOAT_EQ(v.value, expected) << "clamp " << c.bClamp;
        }
    }
}

TEST(InterpolatedValueTest, SetTargetEasesFromTheCurrentValueAndTakesANewRate)
{
    // At rate 1, half a second takes t to 0.5, halfway from 0 to 8. The second setTarget starts
    // from that 4 with t reset to 0, and at rate 4 a step of 0.125 is again halfway, giving 2.
    InterpolatedValue v(1.0f, 0, true, false);
    v.setTarget(8.0f);
    v.tick(0.0, 0.5);
    EXPECT_FLOAT_EQ(v.value, 4.0f);
    v.setTarget(0.0f, 4.0f);
    EXPECT_EQ(v.from, 4.0f);
    EXPECT_EQ(v.t, 0.0f);
    EXPECT_EQ(v.rate, 4.0f);
    v.tick(0.0, 0.125);
    EXPECT_FLOAT_EQ(v.value, 2.0f);
    v.setTarget(5.0f, -1.0f); // not above 0: the rate stays
    EXPECT_EQ(v.rate, 4.0f);
}

TEST(InterpolatedValueTest, WrapTakesTheShorterWayRound)
{
    struct Case {
        float fromDeg, toDeg;
        float storedToDeg; // the target as stored for the ease
    };
    // A stored target stays within half a turn of the start: 350 to 10 becomes 350 to 370, whose
    // middle is 360. A target of 10 plus a thousand turns first becomes 10.
    const Case cases[] = {
        {350, 10, 370},   // forward through 0, not back through 180
        {10, 350, -10},   // backward through 0
        {90, 180, 180},   // plain
        {10, 370, 10},    // the target is brought into one turn first
        {10, 10 + 360 * 1000, 10},
    };
    for (const Case& c : cases) {
        InterpolatedValue v(1.0f, 0, true, true);
        v.setValue(degrees(c.fromDeg));
        v.setTarget(degrees(c.toDeg));
        EXPECT_NEAR(v.to, degrees(c.storedToDeg), 1e-3f) << c.fromDeg << " to " << c.toDeg;
        v.tick(0.0, 0.5);
        EXPECT_NEAR(v.value, degrees((c.fromDeg + c.storedToDeg) / 2), 1e-3f);
        // At the end the target is brought back into [0, 2 pi).
        v.tick(0.0, 0.5);
        // After the second tick t is 1, and the stored target is back inside one turn, so 370
        // degrees is kept as 10.
        EXPECT_GE(v.to, 0.0f);
        EXPECT_LT(v.to, TWO_PI);
        EXPECT_NEAR(v.value, v.to, 1e-6f);
    }
}

TEST(InterpolatedValueTest, WrapOfHugeAndTinyAnglesStaysInOneTurn)
{
    // -1e-9 is the hard case: in float, 2π − 1e-9 rounds to 2π, yet the result must still come out
    // below it. 1e30 is so large that neighbouring floats lie many turns apart.
    const float angles[] = {0.0f, -1e-9f, TWO_PI, -TWO_PI, 1e30f, -1e30f, 7.0f, -0.5f};
    for (float a : angles) {
        float w = InterpolatedValue::wrapAngle(a);
        EXPECT_GE(w, 0.0f) << a;
        EXPECT_LT(w, TWO_PI) << a;
    }
    EXPECT_FLOAT_EQ(InterpolatedValue::wrapAngle(7.0f), 7.0f - TWO_PI);
    EXPECT_FLOAT_EQ(InterpolatedValue::wrapAngle(-0.5f), TWO_PI - 0.5f);
}

TEST(InterpolatedValueTest, ValuesThatAreNotNumbersAreRefused)
{
    InterpolatedValue v(1.0f, 0, true, true);
    v.setValue(1.0f);
    EXPECT_FALSE(v.setValue(NaN));
    EXPECT_FALSE(v.setValue(INF));
    EXPECT_FALSE(v.setTarget(NaN));
    EXPECT_FALSE(v.setTarget(-INF));
    // Each refused call above leaves value at 1.
    EXPECT_EQ(v.value, 1.0f);
    // The target is still taken; only the rate that is not a number is dropped.
    EXPECT_TRUE(v.setTarget(2.0f, NaN)); // a rate that is no number is not taken
    EXPECT_EQ(v.rate, 1.0f);
    // A step that is not a number must not spread into value or t.
    v.tick(0.0, std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(std::isfinite(v.value));
    EXPECT_TRUE(std::isfinite(v.t));
}

TEST(InterpolatedValueTest, AnEaseOfNoDurationEndsAtOnceEvenWithoutTime)
{
    // A duration of 0 gives an infinite rate; infinity times a step of 0
    // would be no number.
    for (bool bClamp : {true, false}) {
        InterpolatedValue v(1.0f, 0, bClamp, false);
        v.setTarget(5.0f, INF);
        v.tick(0.0, 0.0);
        // t ends exactly at 1 in both clamp modes, with value exactly on the target.
        EXPECT_EQ(v.t, 1.0f);
        EXPECT_EQ(v.value, 5.0f);
    }
}

TEST(InterpolatedValueTest, HasNoPropertyView)
{
    // The missing view is reported through the fatal error path, which expectFatal catches; the
    // text is then checked from its start.
    InterpolatedValue v(1.0f, 0, true, false);
    std::wstring text = expectFatal([&] { v.addPropertiesTo(nullptr); });
    EXPECT_EQ(text.rfind(L"Error: Unimplemented.\n Function: InterpolatedValue::addPropertiesTo()\n", 0), 0u);
}
