// The greeting of the main menu: its text, its hover band, the screens it
// opens through the hooks of the menu screens, and its hint.
#include "app/MenuFixture.h"
#include "engine/present/FadingText.h"
#include "game/app/GameConfiguration.h"
#include "game/app/ProfileManager.h"
#include "game/app/menu/PlayerGreeting.h"

namespace {

// What the hooks made, newest last.
std::vector<std::string>* made = nullptr;

// The manager deletes it once it is finished; its name lets top() tell the hooks' screens apart
// from the menu.
struct NamedScreen : ContextMenu {
    explicit NamedScreen(std::string n) : name(std::move(n)) { bDeleteOnClose = 1; }
    std::string name;
};

// The hooks are plain function pointers, so they report to the test through the global list
// instead of through the fixture.
Context* makePlayers()
{
    made->push_back("players");
    return new NamedScreen("players");
}

Context* makeName()
{
    made->push_back("name");
    return new NamedScreen("name");
}

struct PlayerGreetingTest : MenuFixture {
    // The greeting holds references to these two, so tests change the name and read bNameRequested
    // on them directly.
    ProfileManager profiles{ProfileManager::DETACHED};
    GameConfiguration config{GameConfiguration::DETACHED};
    std::vector<std::string> madeScreens;
    ContextMenu* menu = nullptr;
    PlayerGreeting* greeting = nullptr;

    void SetUp() override
    {
        MenuFixture::SetUp();
        made = &madeScreens;
        // The hooks are installed before the first step, so any screen the greeting opens on its
        // first frame comes from them.
        PlayerGreeting::makePlayersScreen = &makePlayers;
        PlayerGreeting::makeProfileNameScreen = &makeName;
        // The profile is named before the greeting is built, so the first frame greets Ann.
        profiles.getCurrentProfile().setName(L"Ann");
        menu = new ContextMenu();
        greeting = new PlayerGreeting(profiles, config);
        menu->addItem(greeting);
        manager->pushContext(menu);
        step();
    }
    void TearDown() override
    {
        // The hooks are static; clearing them keeps later tests from calling into this test's list
        // once it is gone.
        PlayerGreeting::makePlayersScreen = nullptr;
        PlayerGreeting::makeProfileNameScreen = nullptr;
        made = nullptr;
        MenuFixture::TearDown();
    }
    std::string top() const
    {
        auto* s = dynamic_cast<NamedScreen*>(manager->getTop());
        // Any top screen that is not a NamedScreen, the menu itself included, reads as "menu".
        return s ? s->name : "menu";
    }
};

TEST_F(PlayerGreetingTest, TheCurrentProfileIsGreetedByName)
{
    EXPECT_EQ(greeting->greetingLine->text, L"Hello, Ann!");
    EXPECT_EQ(greeting->hintLine->text, L"Click here to change players.");
    EXPECT_FALSE(config.bNameRequested);
    profiles.getCurrentProfile().setName(L"%s%n");
    step();
    EXPECT_EQ(greeting->greetingLine->text, L"Hello, %s%n!") << "a name is never a format";
}

TEST_F(PlayerGreetingTest, TheBandUnderTheGreetingLineTakesThePointer)
{
    struct Case {
        float x, y;
        bool bHover;
    };
    // The band takes x from -100 up to, but not including, 100, and y from just below 0 to 35: x
    // -100 and 99 hover but 100 does not, and y -0.5 and 35 hover but -2 and 36 do not.
    const Case cases[] = {
        {0, 20, true},    {0, -2, false}, {100, 20, false}, {-100, 20, true},
        {99, 35, true},   {0, 36, false}, {0, -0.5f, true},
    };
    for (const Case& c : cases) {
        movePointerTo(c.x, c.y);
        step();
        EXPECT_EQ(greeting->bHover, c.bHover) << c.x << ", " << c.y;
        // When hovered the line turns 0xFFFFFFFF; otherwise it is 0xFFFFBC00.
        EXPECT_EQ(greeting->greetingLine->color, c.bHover ? 0xFFFFFFFFu : 0xFFFFBC00u) << c.x << ", " << c.y;
    }
}

TEST_F(PlayerGreetingTest, APressOnTheGreetingOpensThePlayersScreen)
{
    // (0, 20) lies inside the band.
    pressMouse(0, 20);
    step();
    releaseMouse();
    step();
    EXPECT_EQ(madeScreens, std::vector<std::string>{"players"});
    EXPECT_EQ(top(), "players");
}

TEST_F(PlayerGreetingTest, AnEmptyNameOpensTheNameScreenAgainUntilThereIsOne)
{
    profiles.getCurrentProfile().setName(L"");
    // Over these two frames the empty name is seen and the name screen is pushed: the hook runs
    // once and bNameRequested is set.
    step();
    step();
    EXPECT_EQ(madeScreens, std::vector<std::string>{"name"});
    EXPECT_TRUE(config.bNameRequested);
    ASSERT_EQ(top(), "name");
    // Closing the name screen with the name still empty makes the menu push it again on its next
    // frame.
    manager->getTop()->bFinished = 1; // left with the name still empty
    step();
    EXPECT_EQ(madeScreens, (std::vector<std::string>{"name", "name"})) << "on the menu's next frame";
    step();
    ASSERT_EQ(top(), "name");
    // With a name set, closing the screen opens no third one, and bNameRequested is cleared.
    profiles.getCurrentProfile().setName(L"Bo");
    manager->getTop()->bFinished = 1;
    step();
    step();
    EXPECT_EQ(madeScreens.size(), 2u);
    EXPECT_EQ(top(), "menu");
    EXPECT_FALSE(config.bNameRequested);
}

TEST_F(PlayerGreetingTest, WithoutTheHooksNothingOpensAndOneLineIsLogged)
{
    PlayerGreeting::makePlayersScreen = nullptr;
    PlayerGreeting::makeProfileNameScreen = nullptr;
    profiles.getCurrentProfile().setName(L"");
    pressMouse(0, 20);
    step();
    releaseMouse();
    step();
    step();
    EXPECT_EQ(top(), "menu");
    EXPECT_TRUE(config.bNameRequested);
    // Several frames pass with the name empty, yet the missing-hook line must appear once, not
    // once a frame.
    int said = 0;
    for (const std::wstring& l : logLines())
        said += l.find(L"There is no profile name screen to open.") != std::wstring::npos ? 1 : 0;
    EXPECT_EQ(said, 1);
    EXPECT_TRUE(logged(L"PlayerGreeting::push(): There is no players screen to open."));
}

TEST_F(PlayerGreetingTest, SwitchingBetweenMouseAndTouchSwapsTheHintAtOnce)
{
    input->setInputMode(OvxInput::INPUT_TOUCH);
    // There is no step between the switch and the check: the hint follows the input mode at once.
    EXPECT_EQ(greeting->hintLine->text, L"Tap here to change players.");
    input->setInputMode(OvxInput::INPUT_MOUSE);
    EXPECT_EQ(greeting->hintLine->text, L"Click here to change players.");
}

TEST_F(PlayerGreetingTest, KeyboardNavigationReachesTheGreeting)
{
    Vector3 p;
    greeting->getNavigationPoint(p, 0);
    // Point 0 is at y 240 + 35 − 8 = 267 and x 400; index 1 has no point and yields (-1, -1, -1).
    EXPECT_PRED2(nearPoint, p, Vector3(400, 240 + 35 - 8, 0)) << "half of fontMedium's 16 below the line";
    greeting->getNavigationPoint(p, 1);
    EXPECT_EQ(p, Vector3(-1, -1, -1));
    navigate({208}); // Down from the middle of the screen: nothing; Up finds it
    navigate({200});
    // Navigation moves the pointer onto the greeting's navigation point.
    EXPECT_PRED2(nearPoint, input->pointer, Vector3(400, 267, 0));
}

} // namespace
