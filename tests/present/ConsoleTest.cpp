// The developer console: its key combination, typing, commands, scrolling,
// the lines it shows and its view of the viewport.
#include "engine/core/TimeKeeper.h"
#include "engine/present/Camera.h"
#include "engine/present/Console.h"
#include "engine/present/FontCache.h"
#include "engine/present/FontGDI.h"
#include "engine/present/OvxInput.h"
#include "present/FontFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

class ConsoleTest : public FontFixture {
protected:
    // The window, input, default font and debug mode are all in place before the Console is built,
    // and TearDown destroys the console before deleting the font and input it was built with.
    void SetUp() override
    {
        FontFixture::SetUp();
        startWindowed(800);
        engine.pOvxInput = new OvxInput(nullptr);
        engine.pDefaultFont = new FontGDI(12, {1, 1, 1}, L"Arial");
        // The console keys only work when bRelease is false; InReleaseModeTheKeysDoNothing sets it
        // to true to check this.
        engine.bRelease = false;
        console = std::make_unique<Console>();
    }
    void TearDown() override
    {
        console.reset();
        delete engine.pDefaultFont;
        engine.pDefaultFont = nullptr;
        delete engine.pOvxInput;
        engine.pOvxInput = nullptr;
        FontFixture::TearDown();
    }
    // One frame with these keys held (and those of the previous frame as
    // the previous state) and this character typed.
    void frame(std::set<int> keys, uint16_t typed = 0)
    {
        OvxInput& in = *engine.pOvxInput;
        // Current state is copied into the previous state before it is cleared, so a key held over
        // two calls counts as held, not newly pressed, in the second.
        std::copy(std::begin(in.controlState), std::end(in.controlState), std::begin(in.prevControlState));
        std::fill(std::begin(in.controlState), std::end(in.controlState), uint8_t{0});
        for (int k : keys)
            in.controlState[k] = OvxInput::HELD;
        in.typedChar = typed;
        // The frame number moves on before the tick, so each call is a new frame for the console.
        ++engine.frameNumber;
        console->tick(0.0, 0.0);
    }
    void type(const std::wstring& text)
    {
        // One frame per character with no keys held; '\b' and '\r' go through typedChar like any
        // other character.
        for (wchar_t c : text)
            frame({}, static_cast<uint16_t>(c));
    }
    static constexpr int SHIFT = Console::KEY_LSHIFT;
    static constexpr int GRAVE = Console::KEY_GRAVE;
    std::unique_ptr<Console> console;
};

} // namespace

TEST_F(ConsoleTest, LeftShiftAndGraveToggleItOncePerPress)
{
    EXPECT_FALSE(console->bOpen);
    EXPECT_TRUE(logged(L"Console::Console(): Starting console..."));
    // Shift goes down one frame before Grave so that Grave's press is what the console sees with
    // Shift held.
    frame({SHIFT});
    frame({SHIFT, GRAVE});
    EXPECT_TRUE(console->bOpen);
    frame({SHIFT, GRAVE}); // still held: no second toggle
    frame({SHIFT, GRAVE});
    EXPECT_TRUE(console->bOpen);
    // Grave must be let go for one frame before a second press can toggle it again.
    frame({SHIFT});
    frame({SHIFT, GRAVE});
    EXPECT_FALSE(console->bOpen);
    frame({GRAVE}); // without Shift
    frame({});
    frame({GRAVE});
    EXPECT_FALSE(console->bOpen);
}

TEST_F(ConsoleTest, InReleaseModeTheKeysDoNothing)
{
    engine.bRelease = true;
    frame({SHIFT, GRAVE});
    EXPECT_FALSE(console->bOpen);
}

TEST_F(ConsoleTest, TypingEditsTheLineAndEnterRunsIt)
{
    type(L"abc");
    EXPECT_EQ(console->inputLine, L""); // closed: nothing is typed
    console->bOpen = true;
    // Backspace deletes the 'h', so Enter runs "debug 5".
    type(L"debuh");
    type(L"\b");
    type(L"g 5\r");
    EXPECT_EQ(engine.debugLevel, 5);
    EXPECT_EQ(console->inputLine, L"");
    type(L"\b\r"); // Backspace and Enter on an empty line do nothing
    // Neither the valid command nor the empty Enter printed a line.
    EXPECT_TRUE(console->lines.empty());
}

TEST_F(ConsoleTest, CommandsChangeTheRunningEngine)
{
    struct Case {
        std::wstring command;
        std::wstring printed; // empty: nothing
    };
    // Only rejected commands print: a non-numeric or negative argument counts as unknown, and
    // "%s%n" is echoed as plain text, not read as a format. An empty command prints nothing.
    const Case cases[] = {
        {L"debug 7", L""},    {L"debug 0", L""},      {L"fps 0.02", L""},  {L"fontcache 0", L""},
        {L"rel 1", L""},      {L"", L""},             {L"debug x", L"Unknown command: debug x"},
        {L"fps -1", L"Unknown command: fps -1"},      {L"say %s%n", L"Unknown command: say %s%n"},
    };
    graphics->bEnableFontCache = true;
    for (const Case& c : cases) {
        console->lines.clear();
        // Each case starts with an empty output and a reset scroll position so that only its own
        // printed line is compared.
        console->scrollIndex = -1;
        console->executeCommand(c.command);
        const std::vector<std::wstring> printed =
            c.printed.empty() ? std::vector<std::wstring>{} : std::vector<std::wstring>{c.printed};
        EXPECT_EQ(console->lines, printed) << wideToUtf8(c.command);
        if (c.command == L"debug 7") {
            EXPECT_EQ(engine.debugLevel, 7);
        }
    }
    // These final values come from the last command of each kind: debug 0, fps 0.02, fontcache 0
    // and rel 1.
    EXPECT_EQ(engine.debugLevel, 0);
    EXPECT_EQ(engine.timer.interval, 0.02);
    EXPECT_FALSE(graphics->bEnableFontCache);
    EXPECT_TRUE(engine.bRelease);
    EXPECT_TRUE(logged(L"> Unknown command: say %s%n"));
    console->executeCommand(L"fps 0");
    EXPECT_EQ(engine.timer.interval, 0.0);

    // "crash" ends in a fatal report that names the request and the method that raised it.
    const std::wstring report = expectFatal([&] { console->executeCommand(L"crash"); });
    EXPECT_NE(report.find(L"Crash requested."), std::wstring::npos);
    EXPECT_NE(report.find(L"Console::executeCommand()"), std::wstring::npos);
}

TEST_F(ConsoleTest, PageKeysScrollAndAScrolledViewStaysPut)
{
    for (int i = 0; i < 5; ++i)
        console->print(L"line %d", i);
    EXPECT_EQ(console->scrollIndex, 4); // following the output
    console->bOpen = true;
    frame({Console::KEY_PAGE_UP});
    frame({Console::KEY_PAGE_UP});
    // Unlike the toggle keys, the page keys act on every frame they are held. Two frames move the
    // index from 4 to 2.
    EXPECT_EQ(console->scrollIndex, 2);
    console->print(L"line 5");
    // A scrolled view is not pulled back to the newest line by new output.
    EXPECT_EQ(console->scrollIndex, 2);
    for (int i = 0; i < 9; ++i)
        frame({Console::KEY_PAGE_DOWN});
    // Scrolling is clamped: nine presses down stop at 5, the index of the sixth and newest line,
    // and nine up stop at 0.
    EXPECT_EQ(console->scrollIndex, 5);
    for (int i = 0; i < 9; ++i)
        frame({Console::KEY_PAGE_UP});
    EXPECT_EQ(console->scrollIndex, 0);
}

TEST_F(ConsoleTest, ItShowsThePromptAndTheNewest41LinesInViewportPixels)
{
    for (int i = 0; i < 50; ++i)
        console->print(L"line %d", i);
    console->render();
    EXPECT_TRUE(draws().empty()); // closed
    console->bOpen = true;
    console->inputLine = L"de";
    console->render();
    const auto d = draws();
    // 42 draws: the prompt plus the newest 41 of the 50 lines.
    ASSERT_EQ(d.size(), 42u);
    // The camera shows the 800 x 480 viewport pixel for pixel.
    EXPECT_FLOAT_EQ(console->camera->position.z, -400.0f);
    EXPECT_FLOAT_EQ(console->camera->fovFactor, 0.6f);
    EXPECT_EQ(topLeft(*d[0]).x, -400.0f);
    // Rows are 12 units apart, the font size, starting one row below the top edge at -240 and
    // ending at -240 + 12 * 42.
    EXPECT_EQ(topLeft(*d[0]).y, -240.0f + 12);
    EXPECT_EQ(topLeft(*d[1]).y, -240.0f + 24);
    EXPECT_EQ(topLeft(*d[41]).y, -240.0f + 12 * 42);
    FontCache& cache = *engine.pDefaultFont->pCache;
    EXPECT_NE(cache.findText(L"> de_"), nullptr); // the cursor is on at time 0
    EXPECT_NE(cache.findText(L"line 49"), nullptr);
    EXPECT_NE(cache.findText(L"line 9"), nullptr);
    EXPECT_EQ(cache.findText(L"line 8"), nullptr);
}
