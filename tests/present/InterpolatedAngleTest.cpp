#include "engine/present/InterpolatedAngle.h"
#include "engine/present/InterpolatedValue.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr float PI = InterpolatedValue::PI;
constexpr float TWO_PI = InterpolatedValue::TWO_PI;

float degrees(float d)
{
    return d * PI / 180.0f;
}

} // namespace

TEST(InterpolatedAngleTest, ResetTakesTheShorterWayRound)
{
    struct Case {
        float a, b;                 // degrees
        float from, to;             // stored, degrees
        float middle;               // the eased angle at progress 0.5, degrees
    };
    const Case cases[] = {
        {350, 10, -10, 10, 0},      // forward through 0
        {10, 350, 370, 350, 0},     // backward through 0
        {90, 180, 90, 180, 135},
        {-90, 720 + 60, -90, 60, -15}, // both brought into one turn first: 270 to 60 by 0
    };
    for (const Case& c : cases) {
        InterpolatedAngle angle;
        ASSERT_TRUE(angle.set(degrees(c.a), degrees(c.b), true));
        EXPECT_NEAR(angle.from, degrees(c.from), 1e-4f) << c.a << " to " << c.b;
        EXPECT_NEAR(angle.to, degrees(c.to), 1e-4f) << c.a << " to " << c.b;
        float mid = angle.getAt(0.5f);
        EXPECT_GE(mid, 0.0f);
        EXPECT_LT(mid, TWO_PI);
        float expected = InterpolatedValue::wrapAngle(degrees(c.middle));
        // 0 and 2 pi are the same angle.
        float diff = std::remainder(mid - expected, TWO_PI);
        EXPECT_NEAR(diff, 0.0f, 1e-4f) << c.a << " to " << c.b;
    }
}

TEST(InterpolatedAngleTest, WithoutResetThePairMovesContinuously)
{
    InterpolatedAngle angle;
    ASSERT_TRUE(angle.set(degrees(350), degrees(10), true)); // from -10, to 10
    // A slow turn passing 0 and 360 over and over never jumps a whole turn.
    float previousFrom = angle.from;
    for (int step = 1; step <= 100; ++step) {
        float a = degrees(350.0f + 20.0f * static_cast<float>(step));
        ASSERT_TRUE(angle.set(a, a + degrees(20), false));
        EXPECT_NEAR(angle.from - previousFrom, degrees(20), 1e-3f) << step;
        EXPECT_NEAR(angle.to - angle.from, degrees(20), 1e-3f) << step;
        previousFrom = angle.from;
    }
    // A far angle lands within half a turn of the stored one at once.
    ASSERT_TRUE(angle.set(1e6f, 1e6f, false));
    EXPECT_LE(std::abs(angle.from - previousFrom), PI + 1e-3f);
}

TEST(InterpolatedAngleTest, RefusesAnglesThatAreNotNumbers)
{
    InterpolatedAngle angle;
    angle.set(1.0f, 2.0f, true);
    EXPECT_FALSE(angle.set(std::numeric_limits<float>::quiet_NaN(), 0.0f, true));
    EXPECT_FALSE(angle.set(0.0f, std::numeric_limits<float>::infinity(), false));
    EXPECT_FALSE(angle.acceptReplicated(std::numeric_limits<float>::infinity(), 0.0f));
    EXPECT_EQ(angle.from, 1.0f);
    EXPECT_EQ(angle.to, 2.0f);
    EXPECT_TRUE(angle.acceptReplicated(3.0f, 4.0f));
    EXPECT_EQ(angle.from, 3.0f);
}

TEST(InterpolatedAngleTest, HasNoPropertyView)
{
    InterpolatedAngle angle;
    std::wstring text = expectFatal([&] { angle.addPropertiesTo(nullptr); });
    EXPECT_EQ(text.rfind(L"Error: Unimplemented.\n Function: InterpolatedAngle::addPropertiesTo()\n", 0), 0u);
}
