/*
 * Runs the shell's WMhooks loop with a test application whose root counts its frames, asks to quit
 * after framesBeforeQuit of them and can throw from a frame. File-scope counters record how many
 * applications were made and deleted, and the fixture resets them and the switches before each
 * test. Tests either call run() whole, or call configure() and then step doFrame() and
 * handleEvent() by hand, checking the ovx and global pointers and the log between steps. The exit
 * address goes through an opener swapped in with setUrlOpener, or through a scripted xdg-open
 * found on PATH.
 */
#include "ShellFixture.h"

#include "engine/core/OvxBase.h"
#include "engine/core/Global.h"
#include "engine/shell/WMhooks.h"
#include "platform/Window.h"
#include "platform/null/ScriptedWindow.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

// These are file-scope so that makeGlobal and TestGlobal, which capture nothing, can reach them;
// they outlive each test.
int globalsMade = 0;
int globalsDeleted = 0;
int framesBeforeQuit = 3;
bool bThrowInFrame = false;

// Application root: each tick adds one to frames, and throws when bThrowInFrame is set.
struct CountingRoot : OvxBase {
    int frames = 0;
    void tick(double, double) override
    {
        ++frames;
        if (bThrowInFrame)
            throw std::runtime_error("boom");
    }
};

struct TestGlobal : Global {
    CountingRoot root;
    TestGlobal() { ++globalsMade; }
    ~TestGlobal() override { ++globalsDeleted; }
    void initPreLoader() override {}
    OvxBase* getRoot() override { return &root; }
    bool isQuitRequested() const override { return root.frames >= framesBeforeQuit; }
};

Global* makeGlobal()
{
    return new TestGlobal();
}

struct WMhooksFixture : ShellFixture {
    platform::ScriptedWindow window;
    WMhooks::Setup setup;
    void SetUp() override
    {
        ShellFixture::SetUp();
        writeStatic();
        // Without this reset, counts and switches from an earlier test would carry over: each test
        // starts from zero, with quit at three frames and no throwing.
        globalsMade = globalsDeleted = 0;
        framesBeforeQuit = 3;
        bThrowInFrame = false;
        setup.window = &window;
        // Each engine gets fresh FakeServices that append to this fixture's calls list.
        setup.makeServices = [this] { return static_cast<EngineServices*>(new FakeServices(&calls)); };
        setup.makeGlobal = makeGlobal;
    }
};

} // namespace

TEST_F(WMhooksFixture, QuitFromTheRootClosesAndDeletesBoth)
{
    // At three frames to quit, run() ends by itself, returns 0, and has deleted the one
    // application it made.
    EXPECT_EQ(WMhooks::run(setup), 0);
    EXPECT_EQ(globalsMade, 1);
    EXPECT_EQ(globalsDeleted, 1);
    EXPECT_EQ(ovx, nullptr);
    EXPECT_EQ(global, nullptr);
    EXPECT_TRUE(has(log(), "createOVX(): Entering game loop."));
    EXPECT_TRUE(has(log(), "Done. Clean exit."));
}

TEST_F(WMhooksFixture, EventsBeforeTheEngineTouchNothingAndCloseEndsTheLoop)
{
    // This is far more frames than the test runs, so only the close event ends the loop.
    framesBeforeQuit = 1000;
    WMhooks::configure(setup);
    platform::WindowEvent focus;
    focus.type = platform::WindowEvent::FOCUS_LOST;
    EXPECT_TRUE(WMhooks::handleEvent(focus)); // no engine yet: ignored
    EXPECT_EQ(ovx, nullptr);
    // The first frame creates the engine.
    ASSERT_TRUE(WMhooks::doFrame());
    ASSERT_NE(ovx, nullptr);
    WMhooks::handleEvent(focus);
    EXPECT_FALSE(ovx->bHasFocus);
    EXPECT_TRUE(has(log(), "Window focus lost."));

    platform::WindowEvent close;
    close.type = platform::WindowEvent::CLOSE;
    // A close makes handleEvent return false, and engine and application are already gone when it
    // returns.
    EXPECT_FALSE(WMhooks::handleEvent(close));
    EXPECT_EQ(ovx, nullptr);
    EXPECT_EQ(globalsDeleted, 1);
}

TEST_F(WMhooksFixture, RestartRebuildsApplicationAndEngine)
{
    framesBeforeQuit = 1000;
    WMhooks::configure(setup);
    ASSERT_TRUE(WMhooks::doFrame());
    // The next frame clears this shared flag and leaves neither an engine nor an application
    // behind.
    bRestartRequested = true;
    ASSERT_TRUE(WMhooks::doFrame());
    EXPECT_FALSE(bRestartRequested);
    EXPECT_EQ(ovx, nullptr);
    EXPECT_EQ(globalsDeleted, 1) << "the application goes before the engine";
    // A further frame builds both again, so two applications have now been made.
    ASSERT_TRUE(WMhooks::doFrame());
    EXPECT_NE(ovx, nullptr);
    EXPECT_EQ(globalsMade, 2);
    // The new engine started a new log.
    std::string text = log();
    EXPECT_FALSE(has(text, "Done. Clean exit."));
    // Quit never comes at 1000 frames, so the engine is torn down by hand.
    WMhooks::destroyOVX();
}

TEST_F(WMhooksFixture, UnhandledExceptionInAFrameIsReported)
{
    bThrowInFrame = true;
    std::wstring text = expectFatal([&] { WMhooks::run(setup); });
    // rfind from position 0 can match only at the start, so this checks that the report begins
    // with the message, then the function, then the file.
    EXPECT_EQ(text.rfind(L"Error: Unhandled exception: boom\n Function: WMhooks::doFrame()\n File: WMhooks.cpp", 0), 0u);
    // The fatal report left the engine in place, so it is torn down here for the next test.
    WMhooks::destroyOVX();
}

namespace {

// What the replaced opener saw: the address, and whether the engine and the
// application were gone by then.
struct Opened {
    std::string url;
    // recordOpen sets this from ovx and global both being null at the moment of the call.
    bool bAfterShutdown;
};
// It points at the test's list only while that test runs, and is null otherwise.
std::vector<Opened>* opened = nullptr;

// It records the address and returns true, so run() has nothing to report.
bool recordOpen(const std::string& url, std::string&)
{
    opened->push_back({url, ovx == nullptr && global == nullptr});
    return true;
}

// makeGlobalLeavingUrl is a plain function pointer and can't capture, so it reads the address from
// here.
std::wstring exitUrlToLeave;

// An opener that takes no address, as one without a browser to start.
bool refuseOpen(const std::string&, std::string& problem)
{
    // run() is expected to quote this text after the address in its report.
    problem = "no browser";
    return false;
}

Global* makeGlobalLeavingUrl()
{
    Global* g = new TestGlobal();
    g->exitURL = exitUrlToLeave;
    return g;
}

} // namespace

TEST_F(WMhooksFixture, TheExitAddressOpensOnceTheApplicationAndTheEngineAreGone)
{
    // Only the file and https addresses reach the opener; an empty address, a bare name and a
    // javascript address open nothing.
    struct Case {
        std::wstring url;
        std::vector<std::string> opens;
    } cases[] = {
        {L"file:///opt/game/readme.htm", {"file:///opt/game/readme.htm"}},
        {L"https://example.org/pv7/onlinehelp.php", {"https://example.org/pv7/onlinehelp.php"}},
        {L"", {}},
        {L"readme.htm", {}}, // neither a web nor a file address
        {L"javascript:alert(1)", {}},
    };
    std::vector<Opened> seen;
    opened = &seen;
    // The opener in place before the test is kept and restored after the loop.
    const platform::UrlOpener previous = platform::setUrlOpener(recordOpen);
    setup.makeGlobal = makeGlobalLeavingUrl;
    for (const Case& c : cases) {
        seen.clear();
        exitUrlToLeave = c.url;
        testing::internal::CaptureStderr(); // the refused addresses' reports
        EXPECT_EQ(WMhooks::run(setup), 0);
        // The captured text is discarded; this test checks only what the opener saw.
        testing::internal::GetCapturedStderr();
        ASSERT_EQ(seen.size(), c.opens.size()) << wideToUtf8(c.url);
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].url, c.opens[i]);
            EXPECT_TRUE(seen[i].bAfterShutdown);
        }
    }
    platform::setUrlOpener(previous);
    opened = nullptr;
}

// After the window has closed, an exit address that cannot be opened is
// reported on standard error: an opener that refuses it, an address of
// another kind, no xdg-open on the PATH, an xdg-open that fails. One that
// xdg-open takes is handed over and not reported.
TEST_F(WMhooksFixture, AnExitAddressThatCannotBeOpenedIsReportedOnStandardError)
{
    // A bin folder in the test's temporary folder, which PATH will name alone.
    const std::filesystem::path bin = tmp.path() / "bin";
    std::filesystem::create_directories(bin);
    const std::filesystem::path xdgOpen = bin / "xdg-open", handed = tmp.path() / "handed";
    const std::string guide = "file:///opt/game/readme.htm";
    // This script writes its first argument to the handed file, so the test can read back the
    // address xdg-open was given.
    const std::string takes = "#!/bin/sh\nprintf '%s' \"$1\" > '" + handed.string() + "'\n";
    struct Case {
        std::string url;
        platform::UrlOpener opener; // null: xdg-open from the PATH
        std::string script;         // the PATH's xdg-open; empty: none there
        std::string report;         // empty: nothing reported
    } cases[] = {
        {"https://example.org/help", refuseOpen, "", "'https://example.org/help': no browser"},
        {"readme.htm", nullptr, takes, "'readme.htm': neither a web nor a file address"},
        {guide, nullptr, "", "'" + guide + "': xdg-open cannot be started: No such file or directory"},
        {guide, nullptr, "#!/bin/sh\nexit 3\n", "'" + guide + "': xdg-open failed with exit status 3"},
        {guide, nullptr, takes, ""},
    };
    // With PATH set to bin alone, xdg-open is either this case's script or missing.
    const EnvironmentSetting path("PATH", bin.string());
    setup.makeGlobal = makeGlobalLeavingUrl;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url + " " + c.script);
        // Each case starts without the previous case's script or output; removing a file that is
        // not there is no error.
        std::filesystem::remove(xdgOpen);
        std::filesystem::remove(handed);
        if (!c.script.empty()) {
            writeFileBytes(xdgOpen, c.script);
            // owner_all gives the owner execute permission, without which the script could not be
            // started.
            std::filesystem::permissions(xdgOpen, std::filesystem::perms::owner_all);
        }
        // A null opener makes run() fall back to xdg-open.
        const platform::UrlOpener previous = platform::setUrlOpener(c.opener);
        exitUrlToLeave = utf8ToWide(c.url);
        testing::internal::CaptureStderr();
        EXPECT_EQ(WMhooks::run(setup), 0);
        const std::string err = testing::internal::GetCapturedStderr();
        platform::setUrlOpener(previous);
        if (c.report.empty()) {
            EXPECT_FALSE(has(err, "Could not open")) << err;
            EXPECT_EQ(readFileBytes(handed), c.url) << "xdg-open was handed the address";
        } else {
            // Each report is "Could not open ", the quoted address, a colon and the reason, ending
            // with a newline.
            EXPECT_TRUE(has(err, "Could not open " + c.report + "\n")) << err;
        }
    }
}

TEST_F(WMhooksFixture, EveryTypedUnitIsSeenByAFrameOfItsOwn)
{
    // It notes each CHAR event in the same calls list as the frames' poll entries, so the order of
    // typed units against polls can be read back.
    struct TypingServices : FakeServices {
        using FakeServices::FakeServices;
        void onWindowEvent(Ovx&, const platform::WindowEvent& e) override
        {
            if (e.type == platform::WindowEvent::CHAR)
                note("char " + std::to_string(e.ch));
        }
    };
    setup.makeServices = [this] { return static_cast<EngineServices*>(new TypingServices(&calls)); };
    framesBeforeQuit = 6;
    WMhooks::configure(setup);
    ASSERT_TRUE(WMhooks::doFrame()); // the engine exists before the typing
    // Two letters and the two halves of a character beyond U+FFFF, all
    // waiting before one frame.
    for (uint32_t ch : {0x61u, 0x62u, 0xD83Du, 0xDE00u}) {
        platform::WindowEvent e;
        e.type = platform::WindowEvent::CHAR;
        e.ch = ch;
        // All four are queued on the window before the loop resumes, so they all wait for one
        // frame.
        window.push(e);
    }
    EXPECT_EQ(WMhooks::run(setup), 0);

    std::vector<std::string> typed;
    // This starts at 1 so the first unit passes the check; each later unit needs at least one poll
    // since the unit before it.
    int pollsSinceChar = 1;
    for (const std::string& c : calls) {
        if (c == "poll")
            ++pollsSinceChar;
        else if (c.rfind("char ", 0) == 0) {
            EXPECT_GE(pollsSinceChar, 1) << "two typed units met in one frame before " << c;
            pollsSinceChar = 0;
            typed.push_back(c);
        }
    }
    // Order and values survive: the two surrogate halves arrive separately as 55357 and 56832, one
    // after the other.
    EXPECT_EQ(typed, (std::vector<std::string>{"char 97", "char 98", "char 55357", "char 56832"}));
}
