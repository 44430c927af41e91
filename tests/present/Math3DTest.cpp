/*
 * Checks the left-handed matrix helpers: axis and yaw-pitch-roll rotations, products that apply
 * the left factor first, a perspective view, and an inversion that reports singular matrices.
 */
#include "engine/present/Math3D.h"

#include <gtest/gtest.h>

namespace {
void expectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
// 90 degrees in radians.
constexpr float HALF_PI = 1.57079632679f;
} // namespace

TEST(Math3DTest, RotationsTurnAxesLeftHanded)
{
    struct Case {
        Matrix m;
        Vector3 in, out;
    };
    const Case cases[] = {
        // Left-handed: a positive angle turns clockwise looking down the axis
        // toward the origin.
        {matrixRotationZ(HALF_PI), {1, 0, 0}, {0, 1, 0}},
        {matrixRotationX(HALF_PI), {0, 1, 0}, {0, 0, 1}},
        {matrixRotationY(HALF_PI), {0, 0, 1}, {1, 0, 0}},
        // Roll first, then pitch, then yaw.
        {matrixRotationYawPitchRoll(HALF_PI, 0, HALF_PI), {1, 0, 0}, {0, 1, 0}},
        {matrixRotationYawPitchRoll(HALF_PI, HALF_PI, 0), {0, 1, 0}, {1, 0, 0}},
        {matrixScaling(2, 3, 4) * matrixTranslation(1, 1, 1), {1, 1, 1}, {3, 4, 5}},
    };
    // Points are multiplied as row vectors. So with scaling × translation, (1, 1, 1) is first
    // scaled to (2, 3, 4), then moved to (3, 4, 5).
    for (const Case& c : cases)
        expectNear(vec3TransformCoord(c.in, c.m), c.out);
}

TEST(Math3DTest, ProjectionMapsTheViewEdgesToClipEdges)
{
    // 90-degree horizontal field: at depth d the view spans d to each side.
    Matrix proj = matrixPerspectiveLH(2.0f, 2.0f * 0.6f, 1.0f, 1048576.0f);
    // The eye sits 400 in front of the origin, so points on z = 0 are at depth 400. There, 400
    // across and 0.6 × 400 = 240 up reach the clip edges. Depth maps to far / (far − near) × (1 −
    // near / 400), about 1 − 1/400 = 0.9975.
    Matrix view = matrixLookAtLH({0, 0, -400}, {0, 0, 0}, {0, 1, 0});
    Matrix vp = view * proj;
    expectNear(vec3TransformCoord({400, 0, 0}, vp), {1, 0, 0.9975f}, 1e-3f);
    expectNear(vec3TransformCoord({0, 240, 0}, vp), {0, 1, 0.9975f}, 1e-3f);
    expectNear(vec3TransformCoord({-400, -240, 0}, vp), {-1, -1, 0.9975f}, 1e-3f);
}

TEST(Math3DTest, InverseUndoesAndSingularIsRefused)
{
    Matrix m = matrixScaling(2, 4, 1) * matrixRotationZ(0.3f) * matrixTranslation(5, -3, 2);
    Matrix inv;
    ASSERT_TRUE(matrixInverse(inv, m));
    expectNear(vec3TransformCoord(vec3TransformCoord({7, 8, 9}, m), inv), {7, 8, 9});

    Matrix untouched = Matrix::identity();
    // A zero scale has no inverse; the call returns false and leaves the output matrix untouched.
    EXPECT_FALSE(matrixInverse(untouched, matrixScaling(0, 1, 1)));
    EXPECT_TRUE(untouched == Matrix::identity());
}
