/*
 * Tests ContextBlender through its BlenderCamera and the CameraKeyframe moves queued on it as
 * children. The fixture builds a fresh blender for each test and keeps a raw pointer to its
 * camera, which the blender owns. queue adds a linear keyframe child with a given duration and
 * delay. step advances the fixture's frame clock by a number of seconds and then ticks the
 * blender, which drives the camera and its moves. The tests cover class records, how a keyframe's
 * progress and elapsed time advance, moves run one after another, jumps, non-number inputs and the
 * shake that rolls the view.
 */
#include "ContextFixture.h"

#include "engine/core/RuntimeClass.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/CameraKeyframe.h"
#include "engine/present/ContextBlender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Easing type queue gives every move, so a quarter of the duration puts the camera a quarter of
// the way there; the step tables below rely on this.
constexpr int LINEAR = 0;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

class ContextBlenderTest : public ContextFixture {
protected:
    void SetUp() override
    {
        ContextFixture::SetUp();
        blender = std::make_unique<ContextBlender>();
        // The camera belongs to the blender, so the pointer is only valid until TearDown resets
        // the blender.
        camera = blender->getBlenderCamera();
        ASSERT_NE(camera, nullptr);
    }
    void TearDown() override
    {
        blender.reset();
        ContextFixture::TearDown();
    }

    // A linear move of `duration` seconds to (x, y), queued on the camera.
    CameraKeyframe* queue(float x, float y, double duration, double delay = 0.0)
    {
        // The keyframe is handed over to the camera by addChild, which is why queue returns a raw
        // pointer it does not own.
        auto* move = new CameraKeyframe(x, y, -400);
        move->easingType = LINEAR;
        move->duration = duration;
        move->delay = delay;
        camera->addChild(move);
        return move;
    }
    void step(double seconds)
    {
        frame(seconds);
        blender->tick(0.0, 0.0);
    }

    std::unique_ptr<ContextBlender> blender;
    BlenderCamera* camera = nullptr;
};

} // namespace

TEST_F(ContextBlenderTest, ABlenderIsAContextWithABlendingCamera)
{
    EXPECT_EQ(ContextBlender::classRecord.name, L"ContextBlender");
    EXPECT_EQ(ContextBlender::classRecord.parent, &Context::classRecord);
    std::unique_ptr<RuntimeObject> made(ContextBlender::classRecord.create());
    ASSERT_NE(made, nullptr);
    EXPECT_NE(static_cast<ContextBlender*>(made.get())->getBlenderCamera(), nullptr);

    // Neither the blending camera nor a move has a class of its own.
    EXPECT_EQ(camera->getClass(), &Camera::classRecord);
    // A new blender camera starts blending from (0, 0, -400), the default camera position.
    EXPECT_EQ(camera->blendPoint, Vector3(0, 0, -400));
    CameraKeyframe move(10, 20, -300);
    EXPECT_EQ(move.getClass(), &Camera::classRecord);
    EXPECT_EQ(move.position, Vector3(10, 20, -300));
    EXPECT_EQ(move.target, Vector3(10, 20, 0));
    EXPECT_EQ(move.easingType, 6);
    EXPECT_EQ(move.duration, 1.0);
    EXPECT_EQ(move.elapsed, 0.0);
    EXPECT_EQ(move.progress, 0.0f);
    EXPECT_EQ(move.delay, 0.0);
}

TEST_F(ContextBlenderTest, AMoveProgressesUntilCompleteAndThenStays)
{
    CameraKeyframe move(0, 0, -400);
    move.duration = 0.5;
    // 0.2 / 0.5 gives 0.4 and then 0.8. The third tick reaches 0.6 and clamps progress to 1.0, and
    // the fourth adds nothing, so elapsed stays 0.6.
    const float progress[] = {0.4f, 0.8f, 1.0f, 1.0f};
    for (float p : progress) {
        move.tick(0.0, 0.2);
        EXPECT_EQ(move.progress, p);
    }
    EXPECT_NEAR(move.elapsed, 0.6, 1e-12) << "a complete move keeps its elapsed time";
}

TEST_F(ContextBlenderTest, ProgressIsAlwaysANumber)
{
    struct Case {
        double duration, dt;
        float progress;
        double elapsed;
    };
    // A non-number or infinite dt leaves both values untouched. A negative dt is still added to
    // elapsed (-0.5) while progress stays 0. A duration that is zero, negative or not a number
    // makes progress 1 at once, and elapsed still takes the finite dt.
    const Case cases[] = {
        {0.0, 0.0, 1.0f, 0.0},  // no duration: complete at once, even without time
        {-1.0, 0.1, 1.0f, 0.1}, // a negative duration too
        {NaN, 0.1, 1.0f, 0.1},
        {1.0, NaN, 0.0f, 0.0},  // a step that is not a number is ignored
        {1.0, INF, 0.0f, 0.0},
        {1.0, -0.5, 0.0f, -0.5},
    };
    for (const Case& c : cases) {
        CameraKeyframe move(0, 0, -400);
        move.duration = c.duration;
        move.tick(0.0, c.dt);
        EXPECT_EQ(move.progress, c.progress) << c.duration << " " << c.dt;
        EXPECT_EQ(move.elapsed, c.elapsed) << c.duration << " " << c.dt;
    }
}

TEST_F(ContextBlenderTest, ASecondMoveStartsAfterItsDelayFromWhereTheFirstLeftTheCamera)
{
    queue(100, 0, 1.0);
    CameraKeyframe* second = queue(100, 200, 1.0, 1.0);
    struct Step {
        float x, y;
        int moves;
    };
    // Worked trace in 0.25 s steps: the first move covers 100 units in four steps, 25 each. The
    // second counts its one-second delay down over those same four steps, then eases 200 units in
    // steps of 50 starting from (100, 0). When it completes, the first move is removed and the
    // child count drops from 2 to 1.
    const Step steps[] = {
        {25, 0, 2},   {50, 0, 2},    {75, 0, 2},    {100, 0, 2},  // the first runs; the second waits
        {100, 50, 2}, {100, 100, 2}, {100, 150, 2},                 // the second eases from (100, 0)
        {100, 200, 1},                                              // and removes the first when done
        {100, 200, 1},
    };
    int n = 0;
    for (const Step& s : steps) {
        step(0.25);
        SCOPED_TRACE(n++);
        EXPECT_NEAR(camera->position.x, s.x, 1e-3f);
        EXPECT_NEAR(camera->position.y, s.y, 1e-3f);
        EXPECT_EQ(camera->position.z, -400.0f);
        EXPECT_EQ(camera->target.x, camera->position.x) << "it looks straight ahead";
        EXPECT_EQ(camera->target.y, camera->position.y);
        EXPECT_EQ(camera->countChildren(), s.moves);
    }
    EXPECT_EQ(camera->firstChild, second);
    // The delay has been used up to zero, not merely skipped.
    EXPECT_NEAR(second->delay, 0.0, 1e-12);
    EXPECT_EQ(camera->blendPoint, Vector3(0, 0, -400)) << "moves never change where blending starts";
}

TEST_F(ContextBlenderTest, BlendedMovesAreNotSnappedToWholeUnits)
{
    const Camera still; // the texel offset of a camera at the origin
    // The still camera at the origin supplies the texel offset that the blender camera adds on top
    // of its unsnapped position.
    const float tx = still.eye.x, ty = still.eye.y;
    queue(10, 6, 1.0);
    step(0.25);
    // 10 * 0.25 = 2.5 and 6 * 0.25 = 1.5, kept as fractions; a snapped camera would truncate them
    // to 2 and 1.
    EXPECT_EQ(camera->position.x, 2.5f);
    EXPECT_EQ(camera->position.y, 1.5f);
    EXPECT_EQ(camera->eye.x, 2.5f + tx);
    EXPECT_EQ(camera->eye.y, 1.5f + ty);
    EXPECT_EQ(camera->lookAt.x, 2.5f + tx);
    EXPECT_EQ(camera->eye.z, -400.0f);
    EXPECT_EQ(camera->lookAt.z, 0.0f);
}

TEST_F(ContextBlenderTest, JumpingDropsEveryQueuedMove)
{
    CameraKeyframe* move = queue(300, 300, 1.0);
    move->delay = 0.5;
    // Jumping clears the queue even though the move was still waiting out its delay, and it moves
    // the blend point as well as the position.
    camera->jumpTo(Vector3(-50, 40, -600));
    EXPECT_EQ(camera->firstChild, nullptr);
    for (int i = 0; i < 4; ++i)
        step(0.25);
    EXPECT_EQ(camera->position, Vector3(-50, 40, -600));
    EXPECT_EQ(camera->blendPoint, Vector3(-50, 40, -600));
    EXPECT_EQ(camera->target.x, -50.0f);
    EXPECT_EQ(camera->target.y, 40.0f);

    // Only the blend point is checked here: a jump with a non-number coordinate leaves it at the
    // last jump.
    camera->jumpTo(Vector3(static_cast<float>(NaN), 0, -400));
    EXPECT_EQ(camera->blendPoint, Vector3(-50, 40, -600)) << "a point that is not a number is ignored";
}

TEST_F(ContextBlenderTest, AnInstantMoveInAStillFrameArrivesWithoutNaN)
{
    // A zero duration in a zero-length frame must still reach progress 1 with finite eye and
    // look-at values, including with easing type 6.
    CameraKeyframe* move = queue(30, 40, 0.0);
    move->easingType = 6;
    step(0.0);
    EXPECT_EQ(move->progress, 1.0f);
    EXPECT_EQ(camera->position, Vector3(30, 40, -400));
    EXPECT_TRUE(std::isfinite(camera->eye.x) && std::isfinite(camera->lookAt.y));

    // A destination that is not a number leaves the camera where it was.
    CameraKeyframe* bad = queue(static_cast<float>(NaN), 0, 1.0);
    // The bad move keeps advancing (0.25 after one step) while the camera position stays at (30,
    // 40, -400).
    step(0.25);
    EXPECT_EQ(camera->position, Vector3(30, 40, -400));
    EXPECT_EQ(bad->progress, 0.25f);
}

TEST_F(ContextBlenderTest, AShakeRollsTheViewAndDiesAwayToNothing)
{
    camera->shakeAmplitude = 0.5;
    camera->shakeDuration = 1.0;
    camera->shakeElapsed = 0.0;
    const double elapsed[] = {0.25, 0.5, 0.75, 1.0, 1.0};
    for (double e : elapsed) {
        step(0.25);
        EXPECT_EQ(camera->shakeElapsed, e);
        // roll = cos(elapsed * 32) * (1 - elapsed) * amplitude. At elapsed 1.0 the (1 - e) factor
        // makes it exactly 0, and elapsed is held at the duration on the fifth step.
        EXPECT_FLOAT_EQ(camera->roll, static_cast<float>(std::cos(e * 32.0) * (1.0 - e) * 0.5));
    }
    EXPECT_EQ(camera->roll, 0.0f);

    // Once over, the shake leaves the roll alone.
    camera->roll = 0.3f;
    step(0.25);
    EXPECT_EQ(camera->roll, 0.3f);

    // A long frame ends it at once.
    camera->shakeElapsed = 0.0;
    // Three half-second steps would add up to 1.5, but elapsed stops at the duration of 1.0 and
    // the roll returns to 0.
    step(0.5);
    step(0.5);
    step(0.5);
    EXPECT_EQ(camera->shakeElapsed, 1.0);
    EXPECT_EQ(camera->roll, 0.0f);
}
