// The console and the default font as the program wires them: made by the
// engine, opened with Left Shift and the grave key from window events,
// typed into, and drawing the statistics overlay once a command asks.
#include "ShellFixture.h"

#include "engine/present/Camera.h"
#include "engine/present/Console.h"
#include "engine/present/FontCache.h"
#include "engine/present/FontGDI.h"
#include "engine/present/OvxGraphics.h"
#include "engine/shell/DefaultEngineServices.h"
#include "engine/shell/WMhooks.h"
#include "platform/null/FixedMetricFonts.h"
#include "platform/null/RecordingDevice.h"
#include "platform/null/ScriptedInput.h"
#include "platform/null/ScriptedWindow.h"

namespace {

using platform::WindowEvent;

// Builds an engine over a scripted window, scripted input and a recording graphics device, so each
// test can send window events, run frames and then inspect the device's recorded calls.
struct ConsoleWiringFixture : ShellFixture {
    platform::ScriptedWindow window;
    platform::RecordingDevice* device = nullptr;

    void SetUp() override
    {
        ShellFixture::SetUp();
        // The fonts are installed before the engine is constructed, because the constructor makes
        // the default font (the first test checks its 12-pixel size and the log line its
        // constructor writes).
        platform::installSystemFonts(std::make_unique<platform::FixedMetricFonts>());
        writeStatic();
        // With this user debug code the engine is not in release mode, which the console test
        // asserts before it opens the console.
        writeUser("[Ovx]\r\ndebugCode=61093\r\n");
        window.width = 800;
        window.height = 480;
        // The graphics factory ignores the window and always returns a recording device; the input
        // factory always returns scripted input.
        auto* services = new DefaultEngineServices(
            [](platform::Window&, std::string*) -> std::unique_ptr<platform::GraphicsDevice> {
                return platform::createRecordingDevice();
            },
            [](platform::Window*) { return std::unique_ptr<platform::Input>(new platform::ScriptedInput()); });
        engine = new Ovx(&window, services);
        // Gives every frame() the same 0.02-second timer interval.
        engine->timer.interval = 0.02;
        // The cast holds because the graphics factory above only ever makes a recording device;
        // the tests read its `calls` list.
        device = static_cast<platform::RecordingDevice*>(engine->pOvxGraphics->dxDevice);
    }
    void TearDown() override
    {
        ShellFixture::TearDown();
        // Runs after the base teardown, so the installed fonts are removed last and later tests
        // start without them.
        platform::installSystemFonts(nullptr);
    }
    // Sends one key event through the window hooks without running a frame, so the console sees a
    // combination such as Left Shift plus grave only at the next frame().
    void key(WindowEvent::Type type, int code)
    {
        WindowEvent e;
        e.type = type;
        e.key = code;
        WMhooks::handleEvent(e);
    }
    // Runs a frame after each character, so every character is handled before the next one
    // arrives; a '\r' ends the command.
    void typed(wchar_t c)
    {
        WindowEvent e;
        e.type = WindowEvent::CHAR;
        e.ch = static_cast<uint32_t>(c);
        WMhooks::handleEvent(e);
        frame();
    }
    void frame() { engine->frame(nullptr); }
    // Resets the count at every BEGIN_SCENE, so the result covers only the last recorded scene.
    // For example, BEGIN, DRAW, DRAW, BEGIN, DRAW gives 1, and no calls at all give 0.
    size_t drawsInLastFrame() const
    {
        size_t n = 0;
        for (const auto& c : device->calls) {
            if (c.kind == platform::RecordingDevice::Call::BEGIN_SCENE)
                n = 0;
            else if (c.kind == platform::RecordingDevice::Call::DRAW)
                ++n;
        }
        return n;
    }
};

} // namespace

TEST_F(ConsoleWiringFixture, TheEngineMakesTheDefaultFontAndTheConsole)
{
    ASSERT_NE(engine->pDefaultFont, nullptr);
    EXPECT_EQ(engine->pDefaultFont->fontName, L"Arial");
    EXPECT_EQ(engine->pDefaultFont->heightPx, 12);
    ASSERT_NE(engine->pConsole, nullptr);
    EXPECT_FALSE(engine->pConsole->bOpen);
    EXPECT_TRUE(has(log(), "Console::Console(): Starting console..."));
    EXPECT_TRUE(has(log(), "FontGDI::FontGDI(): Creating GDI font (height=12 pixels, raw=12)."));
}

TEST_F(ConsoleWiringFixture, LeftShiftAndGraveOpenItAndItRunsWhatIsTyped)
{
    ASSERT_FALSE(engine->bRelease);
    frame();
    key(WindowEvent::KEY_DOWN, Console::KEY_LSHIFT);
    key(WindowEvent::KEY_DOWN, Console::KEY_GRAVE);
    frame();
    EXPECT_TRUE(engine->pConsole->bOpen);
    key(WindowEvent::KEY_UP, Console::KEY_GRAVE);
    key(WindowEvent::KEY_UP, Console::KEY_LSHIFT);
    frame();
    EXPECT_GT(drawsInLastFrame(), 0u); // the prompt

    for (wchar_t c : std::wstring(L"hello\r"))
        typed(c);
    // The reply to an unknown command is the console's only line.
    EXPECT_EQ(engine->pConsole->lines, std::vector<std::wstring>{L"Unknown command: hello"});
    EXPECT_TRUE(has(log(), "> Unknown command: hello"));
    frame();
    // After one more frame, the reply's text is in the default font's cache, which shows it went
    // through that font.
    EXPECT_NE(engine->pDefaultFont->pCache->findText(L"Unknown command: hello"), nullptr);

    // A command turns the statistics overlay on: its lines are drawn too.
    const size_t before = drawsInLastFrame();
    // The command sets the level, and the next frame draws more than five extra calls for the
    // overlay's lines.
    for (wchar_t c : std::wstring(L"debug 3\r"))
        typed(c);
    EXPECT_EQ(engine->debugLevel, 3);
    frame();
    EXPECT_GT(drawsInLastFrame(), before + 5);
    EXPECT_NE(engine->pDefaultFont->pCache->findText(L"inputMode 2. mouse: 400.000,240.000,0.000"), nullptr);
}

TEST_F(ConsoleWiringFixture, TheGraphsShowTheLast512Frames)
{
    // The level is set directly, with no console, so the graphs are drawn on the very next frame.
    engine->debugLevel = 4;
    frame();
    // The console's view: half the viewport's width on each side.
    const float right = -engine->pConsole->camera->position.z;
    EXPECT_EQ(right, static_cast<float>(engine->pOvxGraphics->viewportWidth / 2));
    int strips = 0;
    for (const auto& c : device->calls)
        if (c.kind == platform::RecordingDevice::Call::DRAW && c.primitive == platform::PrimitiveType::LINE_STRIP) {
            ++strips;
            // Each strip has one vertex per frame of history.
            EXPECT_EQ(c.count, 512);
            // Newest at the right edge of the viewport, one pixel per frame.
            EXPECT_FLOAT_EQ(c.vertices.at(0).x, right);
            EXPECT_FLOAT_EQ(c.vertices.at(511).x, right - 511);
        }
    EXPECT_EQ(strips, 5); // the frame times and the four memory series
}
