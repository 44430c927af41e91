/*
 * Tests the screen Context. Its clock is derived from the engine's frame timer: the frame length
 * is capped by maxFrameDuration and scaled by timeScale, and outside release mode the F11 and F10
 * keys change the step. The tests also cover its duration limit and the order in which it ticks
 * and renders its underlay, camera, contents and overlay while it is engine.currentContext. They
 * check the clear and view restore around a render, how the input pointer maps into its world, its
 * runtime class record, lookup from a descendant, and the rectangle helpers. Each step runs
 * frame() first, so the timer has moved before the context ticks.
 */
#include "ContextFixture.h"

#include "engine/core/RuntimeClass.h"
#include "engine/present/Camera.h"
#include "engine/present/Context.h"
#include "engine/present/RectDrawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Key indices pressed on the scripted keyboard to select the fast (F11) and slow (F10) steps
// checked in the first test.
constexpr int KEY_F10 = 0x44, KEY_F11 = 0x57;

// Writes what happens to it into a shared log.
struct Probe : OvxBase {
    std::vector<std::string>* log;
    std::string name;
    // Taken from ovx->currentContext during the last tick or render, so a test can see which
    // context was current while this node ran.
    Context* seenContext = nullptr;
    // Stays -1 until the first tick, so an unticked probe is easy to tell apart.
    double seenTime = -1.0, seenDt = -1.0;
    int ticks = 0;
    Probe(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
    void tick(double time, double dt) override
    {
        ++ticks;
        seenTime = time;
        seenDt = dt;
        // Read during the call itself, because the context restores the previous current context
        // once its tick returns.
        seenContext = ovx->currentContext;
        log->push_back(name + " tick");
    }
    void render() override
    {
        seenContext = ovx->currentContext;
        log->push_back(name + " render");
    }
};

// Calls through to Camera so the view is still computed, then logs. lateTick is logged to show it
// runs after the contents and before the overlay.
struct ProbeCamera : Camera {
    std::vector<std::string>* log;
    explicit ProbeCamera(std::vector<std::string>* log) : log(log) {}
    void tick(double time, double dt) override
    {
        Camera::tick(time, dt);
        log->push_back("camera tick");
    }
    void lateTick(double, double) override { log->push_back("camera lateTick"); }
    void render() override
    {
        Camera::render();
        log->push_back("camera render");
    }
};

// Adds view(), which reads back the recording device's VIEW transform so a test can compare it
// with the one it set.
class ContextTest : public ContextFixture {
protected:
    // The view transform of the device now.
    Matrix view() const
    {
        Matrix m;
        // getTransform fills the 16 floats starting at m[0][0], which is the whole matrix.
        device.getTransform(platform::TransformKind::VIEW, &m.m[0][0]);
        return m;
    }
};

} // namespace

TEST_F(ContextTest, TheClockTakesTheFrameTimerCappedThenScaled)
{
    struct Case {
        double frame, maxFrame, scale;
        std::vector<int> keys;
        bool bRelease;
        double dt;
    };
    // Worked case {0.5, 0.1, 2.0}: the 0.5 frame is capped to 0.1, then doubled to 0.2. Capping
    // comes before scaling, otherwise the result would be 0.1. F10 turns the 0.02 frame into
    // 0.002, and with both keys held the F11 step is used.
    const Case cases[] = {
        {0.02, 0.5, 1.0, {}, true, 0.02},
        {0.5, 0.1, 1.0, {}, true, 0.1},  // capped
        {0.5, 0.1, 2.0, {}, true, 0.2},  // capped, then scaled
        {0.02, 0.5, 0.5, {}, true, 0.01},
        {0.02, 0.5, 1.0, {KEY_F11}, false, 0.1},
        {0.02, 0.5, 1.0, {KEY_F10}, false, 0.002},
        {0.02, 0.5, 1.0, {KEY_F10, KEY_F11}, false, 0.1}, // F11 wins
        {0.05, 0.1, 1.0, {KEY_F11}, false, 0.1},          // the fast step is capped too
        {0.02, 0.5, 1.0, {KEY_F11}, true, 0.02},          // no fast or slow keys in release mode
    };
    // Each case builds a fresh Context, so its time starts at 0. The expected time after two ticks
    // is then exactly 2 * dt.
    for (const Case& c : cases) {
        engine.maxFrameDuration = c.maxFrame;
        engine.bRelease = c.bRelease;
        // The scripted keyboard persists across cases, so every key is released before this case's
        // keys are pressed.
        for (int k = 0; k < platform::NUM_KEYS; ++k)
            keyboard->setKey(k, false);
        for (int k : c.keys)
            keyboard->setKey(k, true);
        Context context;
        context.timeScale = c.scale;
        // Each frame() sets the timer's lastTick - previousTick to c.frame. The context reads that
        // span, which is why its own tick arguments are ignored.
        frame(c.frame);
        context.tick(0.0, 0.0);
        frame(c.frame);
        context.tick(123.0, 4.0); // the arguments are not used
        EXPECT_NEAR(context.dt, c.dt, 1e-12) << c.frame << " " << c.maxFrame << " " << c.scale;
        EXPECT_NEAR(context.time, 2 * c.dt, 1e-12);
    }
}

TEST_F(ContextTest, AStoppedClockStillTicksItsContentsWithAZeroStep)
{
    std::vector<std::string> log;
    Context context;
    auto* child = new Probe(&log, "child");
    context.addChild(child);
    context.timeScale = 0.0;
    // Three frames at scale 0: the clock stays at 0, but every frame still ticks the child, with a
    // step of 0.
    for (int i = 0; i < 3; ++i) {
        frame(0.02);
        context.tick(0.0, 0.0);
    }
    EXPECT_EQ(context.time, 0.0);
    EXPECT_EQ(child->ticks, 3);
    EXPECT_EQ(child->seenDt, 0.0);

    context.timeScale = 1.0;
    frame(0.02);
    context.tick(0.0, 0.0);
    // After resuming, the time is one frame (0.02), because the stopped frames added nothing to
    // the context's clock.
    EXPECT_NEAR(child->seenTime, 0.02, 1e-12) << "children see the context's own clock";
    EXPECT_NEAR(child->seenDt, 0.02, 1e-12);
}

TEST_F(ContextTest, ADurationEndsTheContextOnceItsTimeExceedsIt)
{
    // Frame times that add up exactly, so the fourth frame ends at 2.0 on
    // the dot: reaching the duration is not yet exceeding it.
    engine.timer.lastTick = 0.0;
    Context context;
    context.duration = 2.0;
    // At 0.5 per frame the times are 0.5, 1.0, 1.5, 2.0 and 2.5. Only 2.5 is greater than the 2.0
    // duration, so only the fifth tick finishes.
    const bool finished[] = {false, false, false, false, true}; // times 0.5 to 2.5
    for (bool expected : finished) {
        frame(0.5);
        context.tick(0.0, 0.0);
        EXPECT_EQ(context.bFinished != 0, expected) << context.time;
    }
    EXPECT_EQ(context.time, 2.5);

    // Ten frames bring this context's time to 5.0, and a duration of 0 still never sets bFinished.
    Context endless; // a duration of 0 is no limit
    for (int i = 0; i < 10; ++i) {
        frame(0.5);
        endless.tick(0.0, 0.0);
    }
    EXPECT_EQ(endless.bFinished, 0);
}

TEST_F(ContextTest, TickOrderAndTheCurrentContext)
{
    std::vector<std::string> log;
    Context under, main, over;
    main.underlay = &under;
    main.overlay = &over;
    // The default camera is freed by the test and replaced with a logging camera, so the camera's
    // place in the order can be seen.
    delete main.camera;
    main.camera = new ProbeCamera(&log);
    Probe* u = new Probe(&log, "underlay");
    Probe* m = new Probe(&log, "contents");
    Probe* o = new Probe(&log, "overlay");
    under.addChild(u);
    main.addChild(m);
    over.addChild(o);

    // Another context is made current beforehand so the test can prove main puts it back rather
    // than clearing it.
    Context outer;
    engine.currentContext = &outer;
    frame(0.02);
    main.tick(0.0, 0.0);
    // The camera ticks before the contents so they see this frame's view. Its lateTick runs after
    // the contents and before the overlay. The underlay and overlay each tick as their own current
    // context.
    const std::vector<std::string> ticks = {"underlay tick", "camera tick", "contents tick", "camera lateTick",
                                            "overlay tick"};
    EXPECT_EQ(log, ticks);
    EXPECT_EQ(u->seenContext, &under);
    EXPECT_EQ(m->seenContext, &main);
    EXPECT_EQ(o->seenContext, &over);
    EXPECT_EQ(engine.currentContext, &outer) << "restored afterwards";

    log.clear();
    // Rendering has no late step: the camera render sits between the underlay and the contents.
    main.render();
    const std::vector<std::string> renders = {"underlay render", "camera render", "contents render",
                                              "overlay render"};
    EXPECT_EQ(log, renders);
    EXPECT_EQ(m->seenContext, &main);
    EXPECT_EQ(engine.currentContext, &outer);
    engine.currentContext = nullptr;
}

TEST_F(ContextTest, RenderClearsToItsBackgroundAndPutsTheViewBack)
{
    // A non-identity view is set beforehand so putting it back can be detected.
    const Matrix before = matrixTranslation(1, 2, 3);
    device.setTransform(platform::TransformKind::VIEW, &before.m[0][0]);

    struct Case {
        uint32_t background;
        bool bClears;
    };
    // A background of 0 skips the clear. Any nonzero value clears with exactly that colour, even
    // alpha only (0xFF000000) or blue only (0x00000001).
    const Case cases[] = {{0, false}, {0xFF000000, true}, {0x00000001, true}};
    for (const Case& c : cases) {
        device.calls.clear();
        Context context;
        // The camera sits 400 in front of x 50 and looks at it. Ticking it computes its matrices
        // before the render uses them.
        context.camera->position = Vector3(50, 0, -400);
        context.camera->target = Vector3(50, 0, 0);
        context.camera->tick(0.0, 0.0);
        context.backgroundColor = c.background;
        std::vector<std::string> log;
        context.addChild(new Probe(&log, "child"));
        context.render();

        const auto clears = device.callsOf(Call::CLEAR);
        ASSERT_EQ(clears.size(), c.bClears ? 1u : 0u) << c.background;
        if (c.bClears) {
            EXPECT_EQ(clears[0]->colour, c.background);
        }
        EXPECT_TRUE(view() == before) << "the view is put back";
        // The camera's view was set before the contents and the saved one after.
        const auto transforms = device.callsOf(Call::TRANSFORM);
        // Three transforms are expected: the projection, the camera's view, and the saved view put
        // back after the contents.
        ASSERT_EQ(transforms.size(), 3u);
        EXPECT_EQ(transforms[0]->transform, platform::TransformKind::PROJECTION);
        EXPECT_EQ(transforms[1]->transform, platform::TransformKind::VIEW);
        // Element 12 is the view's x translation. It differs from the saved 1, which shows the
        // camera's own view was applied.
        EXPECT_NE(transforms[1]->matrix[12], before.m[3][0]);
        EXPECT_EQ(transforms[2]->transform, platform::TransformKind::VIEW);
    }
}

TEST_F(ContextTest, ThePointerIsMappedIntoTheContextsWorld)
{
    struct Case {
        Vector3 position, target, screen, world;
    };
    // The window is 800 x 480, and its centre (400, 240) maps to the camera target. At a distance
    // of 400 one pixel is one world unit, so screen (0, 0) lands at (-400, -240). At 800 each
    // pixel covers two units.
    const Case cases[] = {
        {{0, 0, -400}, {0, 0, 0}, {400, 240, 0}, {0, 0, 0}},
        {{0, 0, -400}, {0, 0, 0}, {0, 0, 0}, {-400, -240, 0}},
        {{0, 0, -400}, {0, 0, 0}, {800, 480, 7}, {400, 240, 0}}, // z (the wheel) is not carried
        {{100, 50, -400}, {100, 50, 0}, {400, 240, 0}, {100, 50, 0}},
        // Twice as far away, the screen covers twice as much of the plane.
        {{0, 0, -800}, {0, 0, 0}, {800, 480, 0}, {800, 480, 0}},
    };
    for (const Case& c : cases) {
        Context context;
        context.camera->position = c.position;
        context.camera->target = c.target;
        context.camera->tick(0.0, 0.0);
        // The pointer is seeded with (1, 1, 0) so prevPointer and pointerDelta can be checked
        // against a known earlier value.
        context.pointer = Vector3(1, 1, 0);
        input->pointer = c.screen;
        context.updatePointer();
        EXPECT_NEAR(context.pointer.x, c.world.x, 1e-3f) << c.screen.x << "," << c.screen.y;
        EXPECT_NEAR(context.pointer.y, c.world.y, 1e-3f) << c.screen.x << "," << c.screen.y;
        EXPECT_EQ(context.pointer.z, 0.0f);
        EXPECT_EQ(context.prevPointer, Vector3(1, 1, 0));
        EXPECT_EQ(context.pointerDelta, context.pointer - Vector3(1, 1, 0));
    }

    // Every tick maps it anew.
    Context context;
    input->pointer = Vector3(410, 250, 0);
    frame(0.02);
    // The pointer is set again after frame(), since polling runs in between. Screen (410, 250) is
    // 10 px right of and above the centre, which is 10 world units with the default camera.
    input->pointer = Vector3(410, 250, 0);
    context.tick(0.0, 0.0);
    EXPECT_NEAR(context.pointer.x, 10.0f, 1e-3f);
    EXPECT_NEAR(context.pointer.y, 10.0f, 1e-3f);
}

TEST_F(ContextTest, ContextsAreRegisteredAndFoundFromTheirContents)
{
    EXPECT_EQ(Context::classRecord.name, L"Context");
    EXPECT_EQ(Context::classRecord.parent, &OvxBase::classRecord);
    // create() builds a new Context through the class record. unique_ptr frees it at the end of
    // the test.
    std::unique_ptr<RuntimeObject> made(Context::classRecord.create());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getClass(), &Context::classRecord);

    Context outer;
    auto* inner = new Context();
    outer.addChild(inner);
    auto* group = new OvxBase();
    inner->addChild(group);
    auto* leaf = new OvxBase();
    group->addChild(leaf);
    // The search walks up the parents (leaf, then group, then inner) and stops at the nearest
    // Context. It does not reach outer.
    EXPECT_EQ(Context::findContext(leaf), inner);
    // A context passed in is found at once, as itself.
    EXPECT_EQ(Context::findContext(&outer), &outer);

    OvxBase loose;
    // A node with no Context anywhere above it is fatal. expectFatal captures the report text.
    const std::wstring report = expectFatal([&] { Context::findContext(&loose); });
    EXPECT_NE(report.find(L"Error: Could not find any Context object.\n"), std::wstring::npos);
}

TEST_F(ContextTest, ScreenHooksDoNothingAndTheScreenEntriesTickAndDraw)
{
    std::vector<std::string> log;
    Context context;
    context.addChild(new Probe(&log, "child"));
    // onActivate and onDeactivate leave no mark in the log. tickScreen and renderScreen tick and
    // render the children as tick and render would.
    context.onActivate(true);
    context.onDeactivate(true);
    frame(0.02);
    context.tickScreen(0.0, 0.0);
    context.renderScreen();
    const std::vector<std::string> expected = {"child tick", "child render"};
    EXPECT_EQ(log, expected);
    // All three flags stay at 1 after these calls. The context itself leaves bFirstActivation set.
    EXPECT_EQ(context.bFirstActivation, 1) << "the screen tree clears it";
    EXPECT_EQ(context.bEscapeCloses, 1);
    EXPECT_EQ(context.bShowPointer, 1);
}

TEST_F(ContextTest, RectanglesAreDrawnInTheCurrentViewWithoutAWorldTransform)
{
    const Matrix moved = matrixTranslation(5, 5, 0);
    // A translated world transform is set first, so the draws below prove the helpers reset it to
    // identity.
    device.setTransform(platform::TransformKind::WORLD, &moved.m[0][0]);
    drawFilledRect(-10, -20, 30, 40, 0x80FF0000);
    drawRectOutline(-10, -20, 30, 40, 0xFF00FF00);

    const auto draws = device.callsOf(Call::DRAW);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0]->primitive, platform::PrimitiveType::TRIANGLE_STRIP);
    EXPECT_EQ(draws[1]->primitive, platform::PrimitiveType::LINE_STRIP);
    struct Corner {
        float x, y;
    };
    // The filled strip orders its corners bottom edge then top edge. The outline visits all four
    // corners and closes on the first, giving five points.
    const std::vector<Corner> filled = {{-10, -20}, {30, -20}, {-10, 40}, {30, 40}};
    const std::vector<Corner> outline = {{-10, -20}, {30, -20}, {30, 40}, {-10, 40}, {-10, -20}};
    const std::vector<Corner>* expected[] = {&filled, &outline};
    for (int d = 0; d < 2; ++d) {
        const auto& v = draws[static_cast<size_t>(d)]->vertices;
        ASSERT_EQ(v.size(), expected[d]->size());
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_EQ(v[i].x, (*expected[d])[i].x);
            EXPECT_EQ(v[i].y, (*expected[d])[i].y);
            EXPECT_EQ(v[i].z, 0.0f);
        }
        EXPECT_EQ(draws[static_cast<size_t>(d)]->state.world[12], 0.0f) << "identity world";
        // Texture 0 means untextured. The rectangle colour is passed as the texture factor
        // instead.
        EXPECT_EQ(draws[static_cast<size_t>(d)]->state.texture, 0u);
    }
    EXPECT_EQ(draws[0]->state.textureFactor, 0x80FF0000u);
    EXPECT_EQ(draws[1]->state.textureFactor, 0xFF00FF00u);
}
