// The help screen's links (they end the program and leave an address to
// open), the credits and the high-score reset screen.
#include "app/MenuFixture.h"
#include "engine/core/DataFolder.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/FadingText.h"
#include "engine/present/FontQuad.h"
#include "game/app/ContextMessageBox.h"
#include "game/app/GlobalGame.h"
#include "game/app/menu/MenuItemBack.h"
#include "game/objects/title/CreditsScroller.h"
#include "game/screens/help/ContextCredits.h"
#include "game/screens/help/ContextHelp.h"
#include "game/screens/help/MenuItemLink.h"
#include "game/screens/scores/ContextMoreOptions.h"
#include "support/TestSupport.h"

#include <filesystem>

namespace {

constexpr int KEY_ESCAPE = 1;
constexpr int KEY_FIRE = 57; // player 1's primary fire by default

// Each test pushes its screen over `below`, a plain Context, so a screen that closes is seen as
// `below` on top again. The fixture owns the GlobalGame, points the shared `global` at it and
// gives the manager that game's configuration.
struct HelpAndCreditsTest : MenuFixture {
    std::unique_ptr<GlobalGame> app;
    Context* below = nullptr;

    void SetUp() override
    {
        MenuFixture::SetUp();
        app = std::make_unique<GlobalGame>();
        global = app.get();
        manager->config = &app->config;
        below = new Context();
        manager->pushContext(below);
        // One frame is run so that the pushed context is in place before bQuit is cleared on the
        // next line.
        step();
        manager->bQuit = 0; // raised while the stack was still empty
    }
    // webServerHost lives on the shared engine, so it is cleared here or the next test would start
    // with a host configured. The manager is reset before `global` is cleared and the game is
    // freed, because its config pointer refers into the game.
    void TearDown() override
    {
        engine.webServerHost.clear();
        manager.reset();
        global = nullptr;
        app.reset();
        MenuFixture::TearDown();
    }
    // Runs one frame after the push so the screen is on top and built before the test reads its
    // items. It returns the same pointer so the test can keep it.
    template <class T> T* push(T* screen)
    {
        manager->pushContext(screen);
        step();
        return screen;
    }
    // Presses at the item's position and releases a frame later. Two more frames follow so that
    // whatever the click causes is visible when click returns: a box pushed, a screen popped or
    // bQuit raised.
    void click(const MenuItem& item)
    {
        pressMouse(item.position.x, item.position.y);
        step();
        releaseMouse();
        step();
        step();
    }
    // The answer needs a ContextMessageBox on top. button1 answers yes and button2 answers no,
    // which is how the reset test below tells them apart. A failed ASSERT here only leaves answer,
    // and the caller's later checks then fail.
    void answer(bool bYes)
    {
        auto* box = dynamic_cast<ContextMessageBox*>(manager->getTop());
        ASSERT_NE(box, nullptr) << "Are you sure?";
        click(bYes ? *box->button1 : *box->button2);
    }
};

TEST_F(HelpAndCreditsTest, AddressesOfTheGuideAndTheOnlineHelp)
{
    // Each byte of the UTF-8 form of a character outside the plain set becomes %XX. For example,
    // the space becomes %20 and ü becomes its two bytes %C3%BC. Separators such as ; & ' and " are
    // encoded the same way.
    EXPECT_EQ(fileAddressOf(L"/opt/my game/ü/readme.htm"), L"file:///opt/my%20game/%C3%BC/readme.htm");
    EXPECT_EQ(fileAddressOf(L"/a/b;c&d'e\"/x.htm"), L"file:///a/b%3Bc%26d%27e%22/x.htm");
    EXPECT_EQ(ContextHelp::guideAddress(), fileAddressOf(getDataFolder() + L"readme.htm"));
    // onlineHelpAddress accepts a bare host, with or without a port, and builds the fixed https
    // page on it. An empty host gives an empty address, and so does a host with a path, a query, a
    // space or a user part.
    struct Case {
        std::wstring host, address;
    } cases[] = {
        {L"", L""},
        {L"help.example.org", L"https://help.example.org/pv7/onlinehelp.php"},
        {L"localhost:8080", L"https://localhost:8080/pv7/onlinehelp.php"},
        {L"evil.org/x?y", L""},
        {L"a b", L""},
        {L"user@host", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContextHelp::onlineHelpAddress(c.host), c.address) << wideToUtf8(c.host);
}

TEST_F(HelpAndCreditsTest, DocumentationLeavesTheGuidesAddressAndEndsTheProgram)
{
    auto* help = push(new ContextHelp(*app));
    // The documentation link is 50 units above the online help link, and Back is in the lower
    // left.
    EXPECT_EQ(help->documentationLink->position, Vector3(0.0f, 50.0f, 0.0f));
    EXPECT_EQ(help->onlineHelpLink->position, Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(help->backItem->position, Vector3(-305.0f, -200.0f, 0.0f));
    EXPECT_EQ(help->documentationLink->frameWidth(), 256.0f);
    // The click opens nothing itself. It stores the address in exitURL and sets bQuit to 1, so the
    // address is opened after the program has ended.
    click(*help->documentationLink);
    EXPECT_EQ(app->exitURL, ContextHelp::guideAddress());
    EXPECT_TRUE(app->exitURL.starts_with(L"file:///"));
    EXPECT_EQ(manager->bQuit, 1);
}

// A link does not ask whether anything can open its address: it is opened
// (or its failure reported) once the program has closed. So on a machine
// without xdg-open each link still leaves its address and ends the program,
// and no screen comes up in between.
TEST_F(HelpAndCreditsTest, WithoutAnOpenerALinkStillLeavesItsAddressAndEndsTheProgram)
{
    TempFolder folder;
    const std::filesystem::path bin = folder.path() / "bin";
    std::filesystem::create_directories(bin);
    // While this setting lives, PATH names only an empty folder, so no opener program can be
    // found.
    const EnvironmentSetting path("PATH", bin.string());
    engine.webServerHost = L"help.example.org";
    for (const bool bDocumentation : {true, false}) {
        SCOPED_TRACE(bDocumentation);
        // Both values are cleared each round, because the previous round left an address stored
        // and bQuit raised.
        app->exitURL.clear();
        manager->bQuit = 0;
        auto* help = push(new ContextHelp(*app));
        MenuItemLink& link = bDocumentation ? *help->documentationLink : *help->onlineHelpLink;
        click(link);
        EXPECT_EQ(app->exitURL, link.target);
        EXPECT_FALSE(link.target.empty());
        EXPECT_EQ(manager->bQuit, 1);
        EXPECT_EQ(manager->getTop(), help) << "nothing shown over the help screen";
        // Finishing the help screen and running a frame takes it off the stack, so the next
        // round's screen goes over `below` again.
        help->bFinished = 1;
        step();
    }
}

TEST_F(HelpAndCreditsTest, OnlineHelpNeedsAWebServer)
{
    {
        auto* help = push(new ContextHelp(*app));
        // With no webServerHost the online address is empty, so the link is disabled. A click on
        // it then neither stores an address nor ends the program.
        EXPECT_TRUE(help->onlineHelpLink->bDisabled) << "no host configured";
        click(*help->onlineHelpLink);
        EXPECT_EQ(manager->bQuit, 0);
        EXPECT_EQ(app->exitURL, L"");
        help->bFinished = 1;
        step();
    }
    engine.webServerHost = L"help.example.org";
    auto* help = push(new ContextHelp(*app));
    EXPECT_FALSE(help->onlineHelpLink->bDisabled);
    click(*help->onlineHelpLink);
    EXPECT_EQ(app->exitURL, L"https://help.example.org/pv7/onlinehelp.php");
    EXPECT_EQ(manager->bQuit, 1);
}

TEST_F(HelpAndCreditsTest, BackLeavesNothingToOpen)
{
    auto* help = push(new ContextHelp(*app));
    click(*help->backItem);
    // Back pops the help screen, leaves exitURL empty and does not end the program.
    EXPECT_EQ(manager->getTop(), below);
    EXPECT_EQ(app->exitURL, L"");
    EXPECT_EQ(manager->bQuit, 0);
}

TEST_F(HelpAndCreditsTest, TheCreditsShowTheVersionInTheLowerRightCorner)
{
    auto* credits = push(new ContextCredits(*app));
    ASSERT_NE(credits->versionLine, nullptr);
    EXPECT_EQ(credits->versionLine->text, getProductVersionText());
    // The version line sits at (396, -238), and the right flag aligns its end there. It is drawn
    // without a shadow.
    EXPECT_EQ(credits->versionLine->position, Vector3(396.0f, -238.0f, 0.0f));
    EXPECT_EQ(credits->versionLine->textFlags, FontQuad::FLAG_RIGHT | FontQuad::FLAG_RAISE_HEIGHT);
    EXPECT_EQ(credits->versionLine->bShadow, 0);
    ASSERT_NE(credits->scroller, nullptr);
    // The scroller has at least one child in its content once the screen is built, and it is
    // parented to the credits screen itself.
    EXPECT_NE(credits->scroller->content->firstChild, nullptr) << "filled with the roll";
    EXPECT_EQ(credits->scroller->parent, credits);
}

TEST_F(HelpAndCreditsTest, TheCreditsCloseByKeyPointerEscapeOrTime)
{
    // Each way closes the credits differently: 0 is the fire key, 1 is a click anywhere, 2 is
    // Escape and 3 is the timer running out.
    for (int way = 0; way < 4; ++way) {
        auto* credits = push(new ContextCredits(*app));
        step();
        ASSERT_EQ(manager->getTop(), credits);
        switch (way) {
        case 0: tapKey(KEY_FIRE); break;
        case 1:
            pressMouse(0.0f, 0.0f);
            step();
            releaseMouse();
            break;
        case 2: tapKey(KEY_ESCAPE); break;
        // maxFrameDuration caps how long one frame may be. Raising it to 1000 lets step(290)
        // advance 290 s in one frame. It is restored before the next round so that later rounds
        // and tests run under the usual cap.
        default: {
            // Long frames, so that the roll is not drawn 600 times.
            const double cap = engine.maxFrameDuration;
            engine.maxFrameDuration = 1000.0;
            EXPECT_EQ(credits->duration, 291.0);
            step(290.0);
            EXPECT_EQ(manager->getTop(), credits) << "still open before 291 s";
            // After 290 s plus 1.5 s, 291.5 s have passed, which is beyond the 291 s duration.
            step(1.5);
            engine.maxFrameDuration = cap;
        }
        }
        // One more frame lets the closed credits be popped, whichever way closed them.
        step();
        EXPECT_EQ(manager->getTop(), below) << way;
    }
}

TEST_F(HelpAndCreditsTest, ResetScoresAsksAndOnlyYesRestoresTheDefaultTable)
{
    // `defaults` is a detached configuration reset to the default table. Every row of the game's
    // table is compared with it after a yes.
    GameConfiguration defaults(GameConfiguration::DETACHED);
    defaults.resetHighScores();
    // A score no default row has, and a highlighted row, both show whether the reset touched them.
    app->config.highScores[0].score = 123456789;
    app->highlightedHighScore = 4;
    const auto before = app->config.highScores[0].score;

    auto* more = push(new ContextMoreOptions(*app));
    EXPECT_EQ(more->resetButton->position, Vector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(more->okItem->position, Vector3(0.0f, -200.0f, 0.0f));
    EXPECT_EQ(more->okItem->caption, L"OK");
    EXPECT_EQ(more->resetButton->confirmText, L"Are you sure?");
    EXPECT_EQ(more->resetButton->confirmTitle, L"");

    click(*more->resetButton);
    // No returns to the options screen with the score and the highlight unchanged.
    answer(false);
    EXPECT_EQ(manager->getTop(), more);
    EXPECT_EQ(app->config.highScores[0].score, before);
    EXPECT_EQ(app->highlightedHighScore, 4);

    click(*more->resetButton);
    // Yes also returns to the options screen. It restores score, level and name in every row, and
    // sets highlightedHighScore to -1 so that no row stays highlighted.
    answer(true);
    EXPECT_EQ(manager->getTop(), more);
    for (int row = 0; row < GameConfiguration::NUMHIGHSCORES; ++row) {
        EXPECT_EQ(app->config.highScores[row].score, defaults.highScores[row].score) << row;
        EXPECT_EQ(app->config.highScores[row].level, defaults.highScores[row].level) << row;
        EXPECT_EQ(app->config.highScores[row].name.toWide(), defaults.highScores[row].name.toWide()) << row;
    }
    EXPECT_EQ(app->highlightedHighScore, -1);
}

TEST_F(HelpAndCreditsTest, OkAndEscapeLeaveTheTableAsItIs)
{
    for (bool bEscape : {false, true}) {
        // The values are set again each round, so the second round checks its own exit on its own.
        app->config.highScores[2].score = 777;
        app->highlightedHighScore = 2;
        auto* more = push(new ContextMoreOptions(*app));
        if (bEscape) {
            tapKey(KEY_ESCAPE);
            step();
        } else {
            click(*more->okItem);
        }
        // Both OK and Escape pop the options screen and leave the score and the highlight as they
        // were.
        EXPECT_EQ(manager->getTop(), below) << bEscape;
        EXPECT_EQ(app->config.highScores[2].score, 777);
        EXPECT_EQ(app->highlightedHighScore, 2);
    }
}

} // namespace
