// Window events through the engine's services to the input service and its
// pointers, as the program wires them.
#include "ShellFixture.h"

#include "engine/present/InputPointer.h"
#include "engine/present/OvxInput.h"
#include "engine/shell/DefaultEngineServices.h"
#include "engine/shell/WMhooks.h"
#include "lang/Language.h"
#include "platform/null/RecordingDevice.h"
#include "platform/null/ScriptedInput.h"
#include "platform/null/ScriptedWindow.h"

namespace {

using platform::WindowEvent;

// The same value goes in as the key code and is checked as the control id, so the hooks must pass
// key codes through as control ids.
constexpr int KEY_A = 0x1E;

// A real engine on a scripted window, with a recording graphics device and a scripted input
// device, so that events fed to WMhooks can be checked on the engine's input service.
struct InputWiringFixture : ShellFixture {
    platform::ScriptedWindow window;
    // The input factory sets this when the engine asks it for input; it stays null if the engine
    // never does.
    platform::ScriptedInput* device = nullptr;
    OvxInput* input = nullptr;

    void SetUp() override
    {
        ShellFixture::SetUp();
        writeStatic();
        window.width = 800;
        window.height = 480;
        auto* services = new DefaultEngineServices(
            [](platform::Window&, std::string*) -> std::unique_ptr<platform::GraphicsDevice> { return platform::createRecordingDevice(); },
            [this](platform::Window* w) {
            // The engine must give the fixture's own window to the input factory.
            EXPECT_EQ(w, &window);
            auto d = std::make_unique<platform::ScriptedInput>();
            // The raw pointer is taken before the unique_ptr is moved out, so tests can still
            // reach the device.
            device = d.get();
            return std::unique_ptr<platform::Input>(std::move(d));
        });
        engine = new Ovx(&window, services);
        // Every test dereferences input, so a null here stops the test at once.
        input = engine->pOvxInput;
        ASSERT_NE(input, nullptr);
        // Window pixels map one to one onto the logical screen, whatever
        // mode the graphics service chose on the recording device.
        input->setViewport(0, 0, 800, 480);
        engine->timer.interval = 0.02;
    }

    // Builds a window event from the given fields and hands it to WMhooks, as the window would;
    // touchId -1 and button 0 are the defaults the mouse events use.
    void send(WindowEvent::Type type, int x = 0, int y = 0, int64_t touchId = -1, int button = 0)
    {
        WindowEvent e;
        e.type = type;
        e.x = x;
        e.y = y;
        e.touchId = touchId;
        e.button = button;
        WMhooks::handleEvent(e);
    }
    void key(WindowEvent::Type type, int code)
    {
        WindowEvent e;
        e.type = type;
        e.key = code;
        WMhooks::handleEvent(e);
    }
    void frame() { engine->frame(nullptr); }
    // Asks for pointers 0, 1, 2 and so on until one comes back null, so the count is right only if
    // pointers are numbered without gaps.
    int countPointers()
    {
        int n = 0;
        while (input->getPointer(n))
            ++n;
        return n;
    }
};

} // namespace

// An 800 by 480 window gives a starting pointer at (400, 240), half of each side; control names
// depend on the language chosen here.
TEST_F(InputWiringFixture, TheEngineCentresThePointerInTouchModeAndOwnsTheNames)
{
    EXPECT_EQ(input->inputMode, OvxInput::INPUT_TOUCH);
    EXPECT_EQ(input->pointer, Vector3(400, 240, 0));
    engine->pLanguage->setCurrentLanguage(0);
    EXPECT_EQ(input->getControlName(1), L"Esc");
    EXPECT_EQ(input->getControlName(452), L"MOUSE BUTTON 0");
}

// wasControlHeld looks at the previous frame, so it is false on the frame of the press and true on
// the frame of the release.
TEST_F(InputWiringFixture, KeyEventsReachTheControlsAndTheFrameSeesTheirEdges)
{
    key(WindowEvent::KEY_DOWN, KEY_A);
    frame();
    EXPECT_TRUE(engine->pServices->isControlHeld(*engine, KEY_A));
    EXPECT_FALSE(engine->pServices->wasControlHeld(*engine, KEY_A));
    EXPECT_EQ(input->getRepeatedControl(), KEY_A);
    key(WindowEvent::KEY_UP, KEY_A);
    frame();
    EXPECT_FALSE(engine->pServices->isControlHeld(*engine, KEY_A));
    EXPECT_TRUE(engine->pServices->wasControlHeld(*engine, KEY_A));
}

// The hook sets typedChar straight away, before any frame runs, and the next frame clears it.
TEST_F(InputWiringFixture, ATypedCharacterLastsUntilTheEndOfTheFrame)
{
    WindowEvent c;
    c.type = WindowEvent::CHAR;
    c.ch = 0x20AC;
    WMhooks::handleEvent(c);
    EXPECT_EQ(input->typedChar, 0x20AC);
    frame();
    EXPECT_EQ(input->typedChar, 0);
}

TEST_F(InputWiringFixture, ATouchIdStillTrackedReleasesItsOldPointer)
{
    send(WindowEvent::TOUCH_DOWN, 10, 10, 5);
    frame();
    InputPointer* first = input->getPointer(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->bDown);
    EXPECT_EQ(first->touchId, WMhooks::pointerTouchId(5));

    send(WindowEvent::TOUCH_DOWN, 50, 60, 5); // the same contact again
    // Pressing a contact again detaches the old pointer by setting its touchId to -1; a second
    // pointer takes over the id.
    EXPECT_EQ(first->touchId, -1);
    ASSERT_EQ(countPointers(), 2);
    InputPointer* second = input->getPointer(1);
    EXPECT_EQ(input->findPointerByTouchId(WMhooks::pointerTouchId(5)), second);
    frame();
    EXPECT_TRUE(first->bUp);
    EXPECT_TRUE(second->bDown);
    EXPECT_EQ(second->pressRawPos, Vector3(50, 60, 0));
    frame();
    EXPECT_EQ(countPointers(), 1) << "the old pointer is gone a frame after its release";

    // Moves and releases of contacts nobody tracks change nothing.
    send(WindowEvent::TOUCH_MOVE, 1, 1, 77);
    send(WindowEvent::TOUCH_UP, 1, 1, 77);
    send(WindowEvent::TOUCH_MOVE, 70, 60, 5);
    EXPECT_EQ(second->rawPos, Vector3(70, 60, 0));
    // A move updates rawPos and keeps the position before it, here the press at (50, 60).
    EXPECT_EQ(second->prevRawPos, Vector3(50, 60, 0));
    send(WindowEvent::TOUCH_UP, 70, 60, 5);
    frame();
    EXPECT_TRUE(second->bUp);
    EXPECT_TRUE(second->bClick) << "20 pixels is not yet a drag";
}

// Both events arrive before one frame, yet the pointer reads as down in that frame and as up only
// in the next.
TEST_F(InputWiringFixture, ATouchDownAndUpInOneBatchGoesDownThenUp)
{
    send(WindowEvent::TOUCH_DOWN, 100, 100, 0);
    send(WindowEvent::TOUCH_UP, 100, 100, 0);
    frame();
    ASSERT_NE(input->getPointer(0), nullptr);
    EXPECT_TRUE(input->isPointerDown(0));
    frame();
    EXPECT_TRUE(input->isPointerUp(0));
    // Window y is flipped against the 480-pixel height, so 480 - 100 = 380; x stays at 100.
    EXPECT_EQ(input->pointer, Vector3(100, 380, 0)) << "touch mode: the pointer follows the finger";
}

TEST_F(InputWiringFixture, TouchContactsNeverShareTheMousesIds)
{
    // The contacts cover both signs and both 64-bit extremes; each mapped id must be at least 1,
    // which keeps it apart from the mouse pointer's 0 and the -1 of a detached pointer.
    const int64_t contacts[] = {0, 1, -1, 0x7FFFFFFE, 0x7FFFFFFF, INT64_MIN, INT64_MAX};
    for (int64_t c : contacts) {
        int id = WMhooks::pointerTouchId(c);
        EXPECT_GE(id, 1) << c;
    }
    EXPECT_NE(WMhooks::pointerTouchId(0), WMhooks::pointerTouchId(1));
}

TEST_F(InputWiringFixture, TheMouseHasOnePointerFromTheLeftButton)
{
    send(WindowEvent::MOUSE_MOVE, 200, 100);
    EXPECT_EQ(input->inputMode, OvxInput::INPUT_MOUSE);
    send(WindowEvent::TOUCH_DOWN, 5, 5, 3); // touch switches back...
    send(WindowEvent::MOUSE_DOWN, 200, 100, -1, 0); // ...and the mouse takes over again
    ASSERT_EQ(countPointers(), 1) << "a left press in mouse mode starts afresh";
    // Switching modes put the cursor where the virtual pointer was; the user
    // takes it back.
    EXPECT_EQ(window.warpX, 400);
    send(WindowEvent::MOUSE_MOVE, 200, 100);
    InputPointer* p = input->getPointer(0);
    // The mouse pointer carries touchId 0, which pointerTouchId never yields for a touch.
    EXPECT_EQ(p->touchId, 0);
    frame();
    EXPECT_TRUE(p->bDown);
    EXPECT_TRUE(input->isHeld(452));
    send(WindowEvent::MOUSE_MOVE, 260, 100);
    frame();
    EXPECT_TRUE(p->bDragged);
    // Window (260, 100) maps to (260, 480 - 100), and the delta is the 60-pixel move from x 200.
    EXPECT_EQ(input->pointer, Vector3(260, 380, 0));
    EXPECT_EQ(input->pointerDelta, Vector3(60, 0, 0));

    // A right-button press makes no pointer, but its release ends the left's.
    send(WindowEvent::MOUSE_DOWN, 260, 100, -1, 1);
    EXPECT_EQ(countPointers(), 1);
    send(WindowEvent::MOUSE_UP, 260, 100, -1, 1);
    frame();
    EXPECT_TRUE(p->bUp);
    // The 60-pixel move made the press a drag, so its release is no click.
    EXPECT_FALSE(p->bClick);
    EXPECT_TRUE(input->isHeld(452)) << "the left button itself is still down";

    WindowEvent wheel;
    wheel.type = WindowEvent::MOUSE_WHEEL;
    wheel.delta = -120;
    WMhooks::handleEvent(wheel);
    EXPECT_EQ(input->wheel, -120);
}

TEST_F(InputWiringFixture, LosingTheFocusDropsThePointers)
{
    send(WindowEvent::TOUCH_DOWN, 10, 10, 1);
    key(WindowEvent::KEY_DOWN, KEY_A);
    frame();
    ASSERT_EQ(countPointers(), 1);
    // Focus is cleared on the device as well as announced by the event.
    device->bFocus = false;
    send(WindowEvent::FOCUS_LOST);
    frame(); // the engine pauses
    EXPECT_EQ(engine->ovxMode, MODE_PAUSED);
    EXPECT_EQ(countPointers(), 0);
}

TEST_F(InputWiringFixture, WithoutAnInputServiceTheHooksDoNothing)
{
    OvxInput* saved = engine->pOvxInput;
    // With no input service, the hooks must drop each of these events without using it.
    engine->pOvxInput = nullptr;
    send(WindowEvent::TOUCH_DOWN, 10, 10, 1);
    send(WindowEvent::MOUSE_DOWN, 10, 10);
    send(WindowEvent::MOUSE_MOVE, 10, 10);
    send(WindowEvent::MOUSE_UP, 10, 10);
    WMhooks::charTyped('x');
    WMhooks::mouseWheel(120);
    // The service is put back before the checks, which read the very service the hooks were
    // denied.
    engine->pOvxInput = saved;
    EXPECT_EQ(countPointers(), 0);
    EXPECT_EQ(input->typedChar, 0);
    EXPECT_EQ(input->wheel, 0);
}
