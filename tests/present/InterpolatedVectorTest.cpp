/*
 * Checks the eased three-component vector and the free vector helpers. These cover per-component
 * easing with t stored unclamped, replicated numbers that carry only x and y, and
 * interpolateVector's curve numbers against the scalar curves. Cubic Bézier points, normalisation
 * and move progress from elapsed time and duration are checked too.
 */
#include "engine/present/InterpolatedValue.h"
#include "engine/present/InterpolatedVector.h"
#include "engine/present/VectorEasing.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Compares component by component, so a failure names the axis.
void expectNear(const Vector3& a, const Vector3& b, float eps = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace

TEST(InterpolatedVectorTest, EasesEveryComponentAndClampsOnlyTheCopyOfT)
{
    // Rate 1, type 2: half a second takes t to 0.5, where the curve is 0.75. So x is 0 + 4 × 0.75
    // = 3, y is 10 + 20 × 0.75 = 25 and z is −4 + 8 × 0.75 = 2.
    InterpolatedVector v(2, 1.0f); // quadratic ease-out
    v.from = Vector3(0, 10, -4);
    v.to = Vector3(4, 30, 4);
    v.tick(0.0, 0.5);
    expectNear(v.value, Vector3(3, 25, 2));
    // t becomes 1.5, yet the value is the target, because only the copy of t used for the curve is
    // clamped.
    v.tick(0.0, 1.0);
    EXPECT_FLOAT_EQ(v.t, 1.5f) << "the stored progress keeps growing";
    expectNear(v.value, v.to);
    v.bClamp = 0;
    v.type = 0;
    // A zero step recomputes from the kept t of 1.5, now linear and unclamped: x is 1.5 × 4 = 6, y
    // is 10 + 30 = 40 and z is −4 + 12 = 8.
    v.tick(0.0, 0.0);
    expectNear(v.value, Vector3(6, 40, 8));
}

TEST(InterpolatedVectorTest, ReplicatedVectorsArriveWithoutDepth)
{
    InterpolatedVector v(0, 1.0f);
    v.from = Vector3(1, 2, 3);
    v.to = Vector3(4, 5, 6);
    // The four numbers are from x, from y, to x and to y; z of both ends becomes 0.
    ASSERT_TRUE(v.acceptReplicated(7, 8, 9, 10, 0.25f));
    EXPECT_EQ(v.from, Vector3(7, 8, 0));
    EXPECT_EQ(v.to, Vector3(9, 10, 0));
    EXPECT_EQ(v.t, 0.25f);
    // One number that is not a number refuses the whole call and leaves from as it was.
    EXPECT_FALSE(v.acceptReplicated(std::numeric_limits<float>::quiet_NaN(), 0, 0, 0, 0));
    EXPECT_EQ(v.from, Vector3(7, 8, 0));
}

TEST(InterpolatedVectorTest, HasNoPropertyView)
{
    InterpolatedVector v(0, 1.0f);
    std::wstring text = expectFatal([&] { v.addPropertiesTo(nullptr); });
    EXPECT_EQ(text.rfind(L"Error: Unimplemented.\n Function: InterpolatedVector::addPropertiesTo()\n", 0), 0u);
}

TEST(VectorEasingTest, VectorCurvesAreNumberedOneAboveTheScalarOnes)
{
    const Vector3 a(0, 100, 0), b(10, 200, -50);
    for (float t : {0.0f, 0.3f, 0.5f, 0.8f, 1.0f}) {
        // Types 0 and 1 both ease linearly; each type from 2 to 9 matches scalar curve type − 1.
        expectNear(interpolateVector(a, b, t, 0), interpolateVector(a, b, t, 1));
        for (int type = 2; type <= 9; ++type) {
            Vector3 expected(InterpolatedValue::interpolate(type - 1, a.x, b.x, t),
                             InterpolatedValue::interpolate(type - 1, a.y, b.y, t),
                             InterpolatedValue::interpolate(type - 1, a.z, b.z, t));
            expectNear(interpolateVector(a, b, t, type), expected);
        }
    }
    // t is clamped: past the end is the end point.
    expectNear(interpolateVector(a, b, 1.5f, 0), b);
    // Type 3 at t −1 is clamped to 0 and gives the start.
    expectNear(interpolateVector(a, b, -1.0f, 3), a);
    // Types no caller passes ease linearly.
    expectNear(interpolateVector(a, b, 0.5f, 10), interpolateVector(a, b, 0.5f, 0));
    expectNear(interpolateVector(a, b, 0.5f, -3), interpolateVector(a, b, 0.5f, 0));
}

TEST(VectorEasingTest, CubicBezierEndsAndMiddle)
{
    const Vector3 p0(0, 0, 0), p1(8, 4, 0), zero;
    expectNear(evaluateCubicBezier(p0, zero, p1, zero, 0.0f), p0);
    expectNear(evaluateCubicBezier(p0, zero, p1, zero, 1.0f), p1);
    expectNear(evaluateCubicBezier(p0, zero, p1, zero, 0.5f), Vector3(4, 2, 0));
    // Handles pull the curve: both up by 4 lifts the middle by 3 (3/4 of 4).
    expectNear(evaluateCubicBezier(p0, Vector3(0, 4, 0), p1, Vector3(0, -4, 0), 0.5f), Vector3(4, 5, 0));
    // t 2 is clamped to 1, giving the end point whatever the handles.
    expectNear(evaluateCubicBezier(p0, Vector3(0, 4, 0), p1, Vector3(0, -4, 0), 2.0f), p1);
}

TEST(VectorEasingTest, NormalizeKeepsTheZeroVector)
{
    // A 3-4-5 triangle: the length is 5, so the unit vector is 0.6, 0, 0.8.
    expectNear(normalizeVector(Vector3(3, 0, 4)), Vector3(0.6f, 0, 0.8f));
    // A zero-length vector comes back as zero instead of being divided by its length.
    EXPECT_EQ(normalizeVector(Vector3()), Vector3());
}

TEST(VectorEasingTest, MoveProgressNeverGivesNoNumber)
{
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double elapsed, duration;
        float progress;
    };
    // Progress is elapsed / duration held in [0, 1]: 0.2 / 0.5 = 0.4, 0.6 / 0.5 is held at 1, and
    // −1 at 0. A duration of zero or below, or one that is not a number, gives 1; an elapsed time
    // that is not a number gives 0.
    const Case cases[] = {
        {0.2, 0.5, 0.4f}, {0.4, 0.5, 0.8f}, {0.6, 0.5, 1.0f}, {-1.0, 0.5, 0.0f},
        {0.0, 0.0, 1.0f}, // a move of no duration is complete at once
        {0.0, -1.0, 1.0f}, {NaN, 1.0, 0.0f}, {1.0, NaN, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(easeProgress(c.elapsed, c.duration), c.progress) << c.elapsed << " / " << c.duration;
}
