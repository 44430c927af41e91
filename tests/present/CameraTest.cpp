/*
 * Checks what Camera sends to a recording graphics device: its starting values, how its eye and
 * look-at points are snapped and offset, its roll, and how it behaves when no window was started.
 * Most tests call startWindowed to create a viewport of a given width, then build a Camera and
 * read its fields or call render. The fixture helpers take the last VIEW and PROJECTION matrices
 * that render recorded on the device and use them to carry world points into clip space. The texel
 * alignment config values must be set before startWindowed to have any effect on the cameras built
 * after it.
 */
#include "engine/core/RuntimeClass.h"
#include "engine/present/Camera.h"
#include "present/GraphicsFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class CameraTest : public GraphicsFixture {
protected:
    // The matrix of the last transform call of a kind.
    Matrix lastTransform(platform::TransformKind kind) const
    {
        // Stays all zeros when no call of that kind was recorded, and each matching call
        // overwrites the last, so the newest one wins; the copy fills m.m row by row as 16
        // contiguous floats.
        Matrix m{};
        for (const Call* c : device.callsOf(Call::TRANSFORM))
            if (c->transform == kind)
                std::copy(c->matrix.begin(), c->matrix.end(), &m.m[0][0]);
        return m;
    }
    // Where a world point lands in clip space under the last view and projection.
    Vector3 toClip(const Vector3& p) const
    {
        // Row-vector order: the point goes through the view matrix first and then the projection.
        return vec3TransformCoord(p, lastTransform(platform::TransformKind::VIEW) *
                                         lastTransform(platform::TransformKind::PROJECTION));
    }
};

constexpr float HALF_PI = 1.57079632679f;

} // namespace

TEST_F(CameraTest, DefaultsShowTheLogicalScreenOnThePlaneOfPlay)
{
    // With zero alignment the eye keeps no texel offset, so the origin lands exactly on clip (0,
    // 0) and the projection checks can use a tight tolerance.
    config.setDouble(L"OvxGraphics", L"texelAlignment.x", 0.0);
    config.setDouble(L"OvxGraphics", L"texelAlignment.y", 0.0);
    startWindowed(800);
    Camera camera;
    EXPECT_EQ(camera.getClass(), &Camera::classRecord);
    EXPECT_EQ(camera.position, Vector3(0, 0, -400));
    EXPECT_EQ(camera.target, Vector3(0, 0, 0));
    EXPECT_EQ(camera.fovFactor, 0.6f);
    EXPECT_EQ(camera.roll, 0.0f);
    // Ready without a tick.
    EXPECT_EQ(camera.eye, Vector3(0, 0, -400));
    EXPECT_EQ(camera.lookAt, Vector3(0, 0, 0));

    camera.render();
    struct Case {
        Vector3 world, clip;
    };
    // The plane z = 0 spans x from -400 to 400 and y from -240 to 240.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},      {{400, 240, 0}, {1, 1, 0}}, {{-400, -240, 0}, {-1, -1, 0}},
        {{200, -120, 0}, {0.5f, -0.5f, 0}},
        // Nearer the camera things look larger.
        {{100, 0, -200}, {0.5f, 0, 0}},
    };
    // Worked example for the near case: the point at z = -200 is 200 units from the eye, half the
    // usual 400, so x = 100 maps to 100 / 400 * 2 = 0.5 rather than 0.25.
    for (const Case& c : cases) {
        const Vector3 p = toClip(c.world);
        EXPECT_NEAR(p.x, c.clip.x, 1e-5f) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(p.y, c.clip.y, 1e-5f) << c.world.x << "," << c.world.y;
    }
    // At distance 400, a near-plane extent of 2 by 1.2 at z = 1 scales to 800 by 480, the logical
    // screen; 1.2 is twice the fovFactor of 0.6.
    EXPECT_TRUE(lastTransform(platform::TransformKind::PROJECTION) ==
                matrixPerspectiveLH(2.0f, 1.2f, 1.0f, 1048576.0f));
}

TEST_F(CameraTest, TheTexelOffsetIsAFractionOfAViewportPixel)
{
    struct Case {
        int viewportWidth;
        float tx, ty;
    };
    // The offset scales with 800 / width: 0.5 * 800 / 640 = 0.625 and 0.5 * 800 / 1600 = 0.25,
    // with y the negative of x.
    const Case cases[] = {
        {800, 0.5f, -0.5f},
        {640, 0.625f, -0.625f}, // a smaller viewport makes the offsets larger
        {1600, 0.25f, -0.25f},
    };
    for (const Case& c : cases) {
        startWindowed(c.viewportWidth);
        Camera camera;
        EXPECT_EQ(camera.eye, Vector3(c.tx, c.ty, -400)) << c.viewportWidth;
        EXPECT_EQ(camera.lookAt, Vector3(c.tx, c.ty, 0)) << c.viewportWidth;
    }
}

TEST_F(CameraTest, TheCameraMovesInWholeUnitsOnly)
{
    startWindowed(800);
    struct Case {
        Vector3 position, target;
        Vector3 eye, lookAt;
    };
    // x and y are truncated toward zero and then given the 800-wide offset of (0.5, -0.5), and z
    // is left alone: 12.6 becomes 12 + 0.5, -3.4 becomes -3 - 0.5, 3.9 becomes 3 - 0.5 = 2.5, and
    // -250.5 stays as it is.
    const Case cases[] = {
        {{12.6f, -3.4f, -400}, {12.6f, -3.4f, 0}, {12.5f, -3.5f, -400}, {12.5f, -3.5f, 0}},
        {{12, -3, -400}, {12, -3, 0}, {12.5f, -3.5f, -400}, {12.5f, -3.5f, 0}},
        {{-0.7f, 3.9f, -250.5f}, {0.2f, -0.2f, 10}, {0.5f, 2.5f, -250.5f}, {0.5f, -0.5f, 10}},
    };
    for (const Case& c : cases) {
        Camera camera;
        camera.position = c.position;
        camera.target = c.target;
        EXPECT_EQ(camera.eye, Vector3(0.5f, -0.5f, -400)); // not before the next tick
        camera.tick(1.0, 0.016);
        EXPECT_EQ(camera.eye, c.eye) << c.position.x << "," << c.position.y;
        EXPECT_EQ(camera.lookAt, c.lookAt) << c.position.x << "," << c.position.y;
    }
}

TEST_F(CameraTest, RollTurnsThePicture)
{
    config.setDouble(L"OvxGraphics", L"texelAlignment.x", 0.0);
    config.setDouble(L"OvxGraphics", L"texelAlignment.y", 0.0);
    startWindowed(800);
    Camera camera;
    camera.render();
    // Roll 0: the up vector is exactly (0, 1, 0).
    EXPECT_TRUE(lastTransform(platform::TransformKind::VIEW) ==
                matrixLookAtLH({0, 0, -400}, {0, 0, 0}, {0, 1, 0}));

    // A quarter turn: what was up on the screen is now at the side.
    camera.roll = HALF_PI;
    camera.render();
    // Before the roll this point sat at clip y = 0.5. After a quarter turn it lies on the x axis
    // at 120 / 400 = 0.3. fabs leaves the direction of the turn unchecked.
    const Vector3 up = toClip({0, 120, 0});
    EXPECT_NEAR(std::fabs(up.x), 0.3f, 1e-4f);
    EXPECT_NEAR(up.y, 0.0f, 1e-4f);
}

TEST_F(CameraTest, WithoutAGraphicsServiceTheLogicalScreenStillApplies)
{
    // No startWindowed call here, so there is no viewport: the eye carries no texel offset, and
    // render and lateTick must return without drawing.
    Camera camera;
    EXPECT_EQ(camera.position, Vector3(0, 0, -400));
    EXPECT_EQ(camera.fovFactor, 0.6f);
    EXPECT_EQ(camera.eye, Vector3(0, 0, -400));
    camera.render(); // nothing to draw on
    camera.lateTick(0, 0);
    std::unique_ptr<RuntimeObject> made(Camera::classRecord.create());
    EXPECT_EQ(made->getClass(), &Camera::classRecord);
}
