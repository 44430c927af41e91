// The frame over a screen context, as the program wires it: window events
// reach the input service, the screen ticks on the frame timer, and the
// engine's input event root dispatches the pointer events afterwards.
#include "ShellFixture.h"

#include "engine/core/Event.h"
#include "engine/present/Context.h"
#include "engine/present/InputEventRoot.h"
#include "engine/present/InputPointer.h"
#include "engine/present/OvxInput.h"
#include "engine/shell/DefaultEngineServices.h"
#include "engine/shell/WMhooks.h"
#include "platform/null/RecordingDevice.h"
#include "platform/null/ScriptedInput.h"
#include "platform/null/ScriptedWindow.h"

#include <vector>

namespace {

using platform::WindowEvent;

// A rectangle of the screen's world (window pixels x - 400, 240 - y) that
// records the events it is sent.
struct Box : OvxBase {
    float x1, y1, x2, y2;
    std::vector<int> events;
    Box(float x1, float y1, float x2, float y2) : x1(x1), y1(y1), x2(x2), y2(y2) {}
    bool isHit() override
    {
        const Vector3& p = Context::findContext(this)->pointer;
        return p.x >= x1 && p.x <= x2 && p.y >= y1 && p.y <= y2;
    }
    bool onEvent(Event& e) override
    {
        events.push_back(e.type);
        return true;
    }
};

struct EventWiringFixture : ShellFixture {
    platform::ScriptedWindow window;
    Context* screen = nullptr;

    void SetUp() override
    {
        ShellFixture::SetUp();
        writeStatic();
        window.width = 800;
        window.height = 480;
        auto* services = new DefaultEngineServices(
            [](platform::Window&, std::string*) -> std::unique_ptr<platform::GraphicsDevice> { return platform::createRecordingDevice(); },
            [](platform::Window*) { return std::unique_ptr<platform::Input>(new platform::ScriptedInput()); });
        engine = new Ovx(&window, services);
        // Window pixels map one to one onto the logical screen, whatever
        // mode the graphics service chose on the recording device.
        engine->pOvxInput->setViewport(0, 0, 800, 480);
        engine->timer.interval = 0.02;
        screen = new Context();
    }
    void TearDown() override
    {
        delete screen;
        ShellFixture::TearDown();
    }

    void send(WindowEvent::Type type, int x, int y, int64_t touchId = -1)
    {
        WindowEvent e;
        e.type = type;
        e.x = x;
        e.y = y;
        e.touchId = touchId;
        WMhooks::handleEvent(e);
    }
    void frame() { engine->frame(screen); }
    InputEventRoot& events() { return *engine->pInputEventRoot; }
};

using Events = std::vector<int>;

} // namespace

TEST_F(EventWiringFixture, AFrameTicksTheScreenOnItsTimerThenDispatchesTheClick)
{
    ASSERT_NE(engine->pInputEventRoot, nullptr);
    Box* button = new Box(-100, -50, 100, 50);
    screen->addChild(button);

    frame();
    const double start = screen->time;
    send(WindowEvent::MOUSE_MOVE, 420, 250);
    frame();
    EXPECT_EQ(events().hot.target, button);
    EXPECT_NEAR(screen->pointer.x, 20.0f, 1e-3f);
    EXPECT_NEAR(screen->pointer.y, -10.0f, 1e-3f);

    send(WindowEvent::MOUSE_DOWN, 420, 250);
    send(WindowEvent::MOUSE_UP, 420, 250);
    frame();
    EXPECT_EQ(events().focus.target, button);
    frame();
    EXPECT_EQ(button->events, Events({EVENT_FOCUS_GAINED, EVENT_KEY, EVENT_CLICK}));

    // The screen's clock is the frame timer's: three more frames of one
    // interval each (the fake clock sleeps to the deadline).
    EXPECT_NEAR(screen->time - start, 3 * 0.02, 1e-6);
    EXPECT_NEAR(screen->dt, 0.02, 1e-6);
}

TEST_F(EventWiringFixture, ATouchIdThatComesDownAgainClicksWhereItWasFirst)
{
    Box* a = new Box(-300, -100, -100, 100);
    Box* b = new Box(100, -100, 300, 100);
    screen->addChild(a);
    screen->addChild(b);
    OvxInput& input = *engine->pOvxInput;

    send(WindowEvent::TOUCH_DOWN, 200, 240, 5);
    frame();
    EXPECT_EQ(events().focus.target, a);

    // The release of contact 5 never came: its next press ends the old
    // pointer, which lets go where it was pressed.
    send(WindowEvent::TOUCH_DOWN, 600, 240, 5);
    frame();
    ASSERT_NE(input.getPointer(0), nullptr);
    EXPECT_TRUE(input.getPointer(0)->bUp);
    // The first press also brought the virtual pointer to the finger.
    EXPECT_EQ(a->events, Events({EVENT_FOCUS_GAINED, EVENT_POINTER_MOVED, EVENT_DRAG, EVENT_CLICK}));
    frame();
    ASSERT_NE(input.getPointer(0), nullptr);
    EXPECT_EQ(input.getPointer(1), nullptr) << "the old pointer is gone";
    EXPECT_TRUE(input.getPointer(0)->bPressed);
    EXPECT_EQ(events().focus.target, a) << "only the first pointer's press moves the focus";

    send(WindowEvent::TOUCH_UP, 600, 240, 5);
    frame();
    EXPECT_TRUE(input.getPointer(0)->bUp);
    EXPECT_EQ(b->events, Events());
    frame();
    EXPECT_EQ(input.getPointer(0), nullptr);
}

TEST_F(EventWiringFixture, ClearedReferencesCarryTheEventRootWhichLetsGoWithTheEngine)
{
    struct Holder : OvxBase {
        ObjectRef ref{this};
        InputEventRoot* seenRoot = nullptr;
        bool onEvent(Event& e) override
        {
            seenRoot = e.eventRoot;
            return true;
        }
    };
    Holder holder;
    auto* target = new OvxBase();
    holder.ref.set(target);
    delete target;
    EXPECT_EQ(holder.seenRoot, engine->pInputEventRoot);

    // The screen outlives the engine here: the root's references leave the
    // objects they point at when it goes.
    Box* button = new Box(-10, -10, 10, 10);
    screen->addChild(button);
    engine->pInputEventRoot->setFocus(button);
    EXPECT_NE(button->references.firstChild, nullptr);
    delete engine;
    engine = nullptr;
    ovx = nullptr;
    EXPECT_EQ(button->references.firstChild, nullptr);
}
