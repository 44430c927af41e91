#include "ShellFixture.h"

#include "engine/core/OvxBase.h"
#include "engine/core/Global.h"
#include "engine/shell/WMhooks.h"
#include "platform/Window.h"
#include "platform/null/ScriptedWindow.h"

#include <stdexcept>

namespace {

int globalsMade = 0;
int globalsDeleted = 0;
int framesBeforeQuit = 3;
bool bThrowInFrame = false;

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
        globalsMade = globalsDeleted = 0;
        framesBeforeQuit = 3;
        bThrowInFrame = false;
        setup.window = &window;
        setup.makeServices = [this] { return static_cast<EngineServices*>(new FakeServices(&calls)); };
        setup.makeGlobal = makeGlobal;
    }
};

} // namespace

TEST_F(WMhooksFixture, QuitFromTheRootClosesAndDeletesBoth)
{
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
    framesBeforeQuit = 1000;
    WMhooks::configure(setup);
    platform::WindowEvent focus;
    focus.type = platform::WindowEvent::FOCUS_LOST;
    EXPECT_TRUE(WMhooks::handleEvent(focus)); // no engine yet: ignored
    EXPECT_EQ(ovx, nullptr);
    ASSERT_TRUE(WMhooks::doFrame());
    ASSERT_NE(ovx, nullptr);
    WMhooks::handleEvent(focus);
    EXPECT_FALSE(ovx->bHasFocus);
    EXPECT_TRUE(has(log(), "Window focus lost."));

    platform::WindowEvent close;
    close.type = platform::WindowEvent::CLOSE;
    EXPECT_FALSE(WMhooks::handleEvent(close));
    EXPECT_EQ(ovx, nullptr);
    EXPECT_EQ(globalsDeleted, 1);
}

TEST_F(WMhooksFixture, RestartRebuildsApplicationAndEngine)
{
    framesBeforeQuit = 1000;
    WMhooks::configure(setup);
    ASSERT_TRUE(WMhooks::doFrame());
    bRestartRequested = true;
    ASSERT_TRUE(WMhooks::doFrame());
    EXPECT_FALSE(bRestartRequested);
    EXPECT_EQ(ovx, nullptr);
    EXPECT_EQ(globalsDeleted, 1) << "the application goes before the engine";
    ASSERT_TRUE(WMhooks::doFrame());
    EXPECT_NE(ovx, nullptr);
    EXPECT_EQ(globalsMade, 2);
    // The new engine started a new log.
    std::string text = log();
    EXPECT_FALSE(has(text, "Done. Clean exit."));
    WMhooks::destroyOVX();
}

TEST_F(WMhooksFixture, UnhandledExceptionInAFrameIsReported)
{
    bThrowInFrame = true;
    std::wstring text = expectFatal([&] { WMhooks::run(setup); });
    EXPECT_EQ(text.rfind(L"Error: Unhandled exception: boom\n Function: WMhooks::doFrame()\n File: WMhooks.cpp", 0), 0u);
    WMhooks::destroyOVX();
}

namespace {

// What the replaced opener saw: the address, and whether the engine and the
// application were gone by then.
struct Opened {
    std::string url;
    bool bAfterShutdown;
};
std::vector<Opened>* opened = nullptr;

bool recordOpen(const std::string& url)
{
    opened->push_back({url, ovx == nullptr && global == nullptr});
    return true;
}

std::wstring exitUrlToLeave;

Global* makeGlobalLeavingUrl()
{
    Global* g = new TestGlobal();
    g->exitURL = exitUrlToLeave;
    return g;
}

} // namespace

TEST_F(WMhooksFixture, TheExitAddressOpensOnceTheApplicationAndTheEngineAreGone)
{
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
    const platform::UrlOpener previous = platform::setUrlOpener(recordOpen);
    setup.makeGlobal = makeGlobalLeavingUrl;
    for (const Case& c : cases) {
        seen.clear();
        exitUrlToLeave = c.url;
        EXPECT_EQ(WMhooks::run(setup), 0);
        ASSERT_EQ(seen.size(), c.opens.size()) << wideToUtf8(c.url);
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].url, c.opens[i]);
            EXPECT_TRUE(seen[i].bAfterShutdown);
        }
    }
    platform::setUrlOpener(previous);
    opened = nullptr;
}
