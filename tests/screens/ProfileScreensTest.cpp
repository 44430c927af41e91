// The players list (add, pick, delete after "Are you sure?") and the name
// entry (keyboard and on-screen keys, the 16-character limit, characters
// beyond U+FFFF), and the greeting's way into both.
#include "app/MenuFixture.h"
#include "engine/present/FadingText.h"
#include "engine/present/FontQuad.h"
#include "engine/present/Sound.h"
#include "game/app/ContextMessageBox.h"
#include "game/app/GameConfiguration.h"
#include "game/app/ProfileManager.h"
#include "game/app/menu/MenuItemBack.h"
#include "game/app/menu/MenuItemButton.h"
#include "game/app/menu/PlayerGreeting.h"
#include "game/screens/GameApplication.h"
#include "game/screens/profiles/ContextPlayers.h"
#include "game/screens/profiles/ContextProfileName.h"
#include "game/screens/profiles/ProfileListItem.h"
#include "game/screens/widgets/MenuItemCharKey.h"

#include <map>

namespace {

// Same key code the options fixture's escape() taps.
constexpr int KEY_ESCAPE = 1;

// The profiles and settings are built DETACHED, and tests construct screens over them directly.
// The "pop" sound is registered in resources under that name so screens can find it.
struct ProfileScreensTest : MenuFixture {
    ProfileManager profiles{ProfileManager::DETACHED};
    GameConfiguration config{GameConfiguration::DETACHED};
    std::unique_ptr<Sound> pop;

    void SetUp() override
    {
        MenuFixture::SetUp();
        // No file and no mixer: it plays nothing, but notes when it was played.
        const bool bDeferred = engine.bDeferredLoading;
        engine.bDeferredLoading = false;
        pop = std::make_unique<Sound>(0, 3, L"pop.ogg");
        engine.bDeferredLoading = bDeferred;
        resources.addResource(pop.get(), L"pop");
    }
    void TearDown() override
    {
        // Screens still on the stack are dropped before the menu fixture's own teardown runs.
        manager.reset();
        MenuFixture::TearDown();
    }

    void addProfiles(std::initializer_list<const wchar_t*> names)
    {
        for (const wchar_t* n : names)
            profiles.createProfile(n);
    }
    std::vector<std::wstring> names() const
    {
        std::vector<std::wstring> out;
        for (int i = 0; i < profiles.countProfiles(); ++i)
            out.push_back(profiles.getProfileName(i));
        return out;
    }
    template <class T> T* push(T* screen)
    {
        manager->pushContext(screen);
        // One frame lets the pushed screen come on top before the test acts on it.
        step();
        return screen;
    }
    // A click at a point of the screens' world: press, a frame, release.
    void click(float x, float y)
    {
        pressMouse(x, y);
        step();
        releaseMouse();
        step();
        step();
    }
    void clickItem(const MenuItem& item) { click(item.position.x, item.position.y); }
    // Answers the box on top with its first (Yes) or second (No) button.
    void answer(bool bYes)
    {
        auto* box = dynamic_cast<ContextMessageBox*>(manager->getTop());
        ASSERT_NE(box, nullptr) << "Are you sure?";
        clickItem(bYes ? *box->button1 : *box->button2);
    }
    // How many times "pop" played across `fn` (one clock step per call).
    template <class Fn> int pops(Fn&& fn)
    {
        // The clock moves on by 1.0 first, so a play inside fn records a new lastPlayTime. The
        // result is 0 or 1, so several plays in one call count once. Callers therefore pass one
        // unit per call.
        clock.advance(1.0);
        const double before = pop->lastPlayTime;
        fn();
        return pop->lastPlayTime != before ? 1 : 0;
    }
    // Each unit typed in a frame of its own.
    void typeText(const std::wstring& text)
    {
        // Each UTF-16 unit is offered for one frame and then cleared, so it is not typed twice. A
        // surrogate pair arrives over two frames.
        for (wchar_t c : text) {
            input->typedChar = static_cast<uint16_t>(c);
            step();
            input->typedChar = 0;
        }
    }
    int loggedChanges() const
    {
        // Counts across the whole log, so callers subtract a count taken earlier.
        int n = 0;
        for (const std::wstring& l : logLines())
            n += l.find(L"Changing profile to") != std::wstring::npos ? 1 : 0;
        return n;
    }
};

TEST_F(ProfileScreensTest, DeleteNeedsTwoProfilesAndAddStopsAtEight)
{
    struct Case {
        int count;
        bool bAddDisabled, bDeleteDisabled;
    } cases[] = {{1, false, true}, {2, false, false}, {7, false, false}, {8, true, false}};
    // Add is disabled only at 8 profiles and Delete only at 1, while 2 and 7 leave both enabled.
    // Each case uses its own manager. The extra step lets the screen update its buttons, and
    // setting bFinished plus a step closes it.
    for (const Case& c : cases) {
        ProfileManager m(ProfileManager::DETACHED);
        for (int i = 0; i < c.count; ++i)
            m.createProfile(L"P" + std::to_wstring(i));
        auto* s = new ContextPlayers(m, config);
        push(s);
        step();
        EXPECT_EQ(s->addButton->bDisabled, c.bAddDisabled) << c.count;
        EXPECT_EQ(s->deleteButton->bDisabled, c.bDeleteDisabled) << c.count;
        s->bFinished = 1;
        step();
    }
}

TEST_F(ProfileScreensTest, TheButtonsStandAtTheBottomOfTheFrame)
{
    addProfiles({L"Ann"});
    auto* s = push(new ContextPlayers(profiles, config));
    // All three buttons share y -128, spaced 170 apart across x.
    EXPECT_EQ(s->addButton->position, Vector3(-170.0f, -128.0f, 0.0f));
    EXPECT_EQ(s->deleteButton->position, Vector3(0.0f, -128.0f, 0.0f));
    EXPECT_EQ(s->doneButton->position, Vector3(170.0f, -128.0f, 0.0f));
    EXPECT_EQ(s->deleteButton->confirmText, L"Are you sure?");
    for (MenuItem* item : {static_cast<MenuItem*>(s->addButton), static_cast<MenuItem*>(s->doneButton)})
        EXPECT_EQ(item->frameWidth(), 160.0f);
    clickItem(*s->doneButton);
    EXPECT_NE(manager->getTop(), s) << "Done closes the list";
}

TEST_F(ProfileScreensTest, DeleteAsksAndOnlyYesDeletesTheCurrentProfile)
{
    // Bob (index 1) is current. No keeps all three profiles. Yes removes Bob, and index 1 then
    // names Cy, the profile after him.
    addProfiles({L"Ann", L"Bob", L"Cy"});
    profiles.currentProfile = 1;
    auto* s = push(new ContextPlayers(profiles, config));
    clickItem(*s->deleteButton);
    answer(false);
    EXPECT_EQ(manager->getTop(), s);
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"Ann", L"Bob", L"Cy"}));
    EXPECT_EQ(profiles.currentProfile, 1);

    clickItem(*s->deleteButton);
    answer(true);
    EXPECT_EQ(manager->getTop(), s);
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"Ann", L"Cy"})) << "the list closes up";
    EXPECT_EQ(profiles.currentProfile, 1);
    EXPECT_EQ(profiles.getCurrentProfile().getName(), L"Cy");
}

TEST_F(ProfileScreensTest, AHeldPointerSlidingOverTheRowsMakesEachCurrentInTurn)
{
    addProfiles({L"Ann", L"Bob", L"Cy", L"Dee"});
    profiles.currentProfile = 3;
    auto* s = push(new ContextPlayers(profiles, config));
    const int logged = loggedChanges();
    // Rows start at y 135 and each is 30 lower, so row r is at 135 - 30r. Pressing at (-100, 135)
    // takes row 0.
    pressMouse(-100.0f, 135.0f);
    step();
    EXPECT_EQ(profiles.currentProfile, 0);
    InputPointer* p = input->getPointer(0);
    ASSERT_NE(p, nullptr);
    // Row 1 appears twice to show that staying on a row announces nothing. The four announced
    // changes are 3→0 on the press, then 0→1, 1→2 and 2→3. The pointer's pixel y is 240 minus the
    // world y, so row 1 at 105 becomes pixel 135.
    for (int row : {1, 1, 2, 3}) {
        const float y = 135.0f - 30.0f * static_cast<float>(row);
        input->onMouseMove(300, static_cast<int>(240 - y));
        input->movePointer(p, 300, static_cast<int>(240 - y));
        step();
        EXPECT_EQ(profiles.currentProfile, row);
    }
    EXPECT_EQ(loggedChanges() - logged, 4) << "announced only when the row changes";
    releaseMouse();
    step();
    // Outside the rows' band nothing changes.
    click(200.0f, 135.0f);
    EXPECT_EQ(profiles.currentProfile, 3);
    EXPECT_EQ(manager->getTop(), s);
}

TEST_F(ProfileScreensTest, TheRowsBandsAndNavigationPoints)
{
    addProfiles({L"Ann", L"Bob"});
    auto* s = push(new ContextPlayers(profiles, config));
    struct Case {
        float x, y;
        int row;
    } cases[] = {{-150.0f, 150.0f, 0}, {149.9f, 120.1f, 0}, {0.0f, 120.0f, 1}, {0.0f, 90.1f, 1},
                 {0.0f, 90.0f, -1},    {150.0f, 135.0f, -1}, {-150.1f, 135.0f, -1}, {0.0f, 150.1f, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(s->rowAt(Vector3(c.x, c.y, 0.0f)), c.row) << c.x << " " << c.y;
    Vector3 out;
    // Each navigation point maps to the left edge of its row at (-150, 135 - 30i). Asking one past
    // the last row gives the end marker.
    for (int i : {0, 1}) {
        s->list->getNavigationPoint(out, i);
        EXPECT_TRUE(nearPoint(ContextMenu::pointerToWorld(*s, out), Vector3(-150.0f, 135.0f - 30.0f * i, 0.0f)));
    }
    s->list->getNavigationPoint(out, 2);
    EXPECT_EQ(out, MenuNavigable::endMarker());
}

TEST_F(ProfileScreensTest, AddOpensTheNameEntryThatEscapeClosesAndOkAddsTheProfile)
{
    addProfiles({L"Ann"});
    auto* s = push(new ContextPlayers(profiles, config));
    clickItem(*s->addButton);
    auto* name = dynamic_cast<ContextProfileName*>(manager->getTop());
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->bEscapeCloses, 1);
    // Escape closes the entry without adding anything. Only OK after typing adds a profile.
    tapKey(KEY_ESCAPE);
    step();
    EXPECT_EQ(manager->getTop(), s);
    EXPECT_EQ(profiles.countProfiles(), 1);

    clickItem(*s->addButton);
    name = dynamic_cast<ContextProfileName*>(manager->getTop());
    ASSERT_NE(name, nullptr);
    typeText(L"Zed");
    // bInGameHelp is turned off just before OK and found on afterwards, so adding a profile sets
    // it back to true.
    config.bInGameHelp = false;
    clickItem(*name->okButton);
    EXPECT_EQ(manager->getTop(), s);
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"Ann", L"Zed"}));
    EXPECT_EQ(profiles.currentProfile, 1) << "the new profile is current";
    EXPECT_TRUE(config.bInGameHelp);
}

TEST_F(ProfileScreensTest, TypedUnitsMakeTheName)
{
    // The name holds at most 16 characters. Control units below 32 are ignored, except Backspace
    // (8), which removes one character. A surrogate pair becomes one wchar_t holding the code
    // point, so 15 x's plus a pair reach 16, and the following y is refused. A lone low half is
    // dropped. A high half followed by a non-low unit is dropped, and that unit is typed. Each
    // accepted unit or removal plays one pop.
    const std::wstring sixteen(16, L'x');
    struct Case {
        const char* what;
        std::wstring before;
        std::vector<wchar_t> units;
        std::wstring after;
        int sounds;
    } cases[] = {
        {"letters", L"", {L'A', L'b'}, L"Ab", 2},
        {"a seventeenth character", sixteen, {L'y'}, sixteen, 0},
        {"control characters", L"a", {1, 9, 10, 27, 31}, L"a", 0},
        {"Enter types nothing", L"a", {13}, L"a", 0},
        {"Backspace", L"ab", {8}, L"a", 1},
        {"Backspace on nothing", L"", {8}, L"", 0},
        {"a pair is one character", L"", {0xD83D, 0xDE00}, std::wstring(1, wchar_t(0x1F600)), 1},
        {"a pair counts once", std::wstring(15, L'x'), {0xD83D, 0xDE00, L'y'},
         std::wstring(15, L'x') + wchar_t(0x1F600), 1},
        {"a lone low half", L"a", {0xDE00}, L"a", 0},
        {"a lone high half", L"a", {0xD83D, L'b'}, L"ab", 1},
        {"Backspace removes the whole character", std::wstring(1, wchar_t(0x1F600)), {8}, L"", 1},
    };
    for (const Case& c : cases) {
        // Each case builds a screen that is never pushed, and calls type directly with bEnter
        // reset for every unit.
        ContextProfileName s(profiles, config, true);
        s.typedName = c.before;
        int sounds = 0;
        for (wchar_t u : c.units) {
            bool bEnter = false;
            sounds += pops([&] { s.type(u, bEnter); });
        }
        EXPECT_EQ(s.typedName, c.after) << c.what;
        EXPECT_EQ(sounds, c.sounds) << c.what;
    }
}

TEST_F(ProfileScreensTest, OkWaitsForMoreThanSpacesAndKeepsTheSpacesAround)
{
    struct Case {
        std::wstring typed;
        bool bOk;
    } cases[] = {{L"   ", false}, {L"\t", false}, {L"", false}, {L"  Al  ", true}, {L"A", true}};
    // OK is enabled only when the name has something besides spaces and tabs. Enter then stores
    // the name exactly as typed, spaces included, and the screen leaves the top on the next frame.
    // A disabled case is closed by setting bFinished.
    for (const Case& c : cases) {
        ProfileManager m(ProfileManager::DETACHED);
        auto* s = push(new ContextProfileName(m, config, false));
        s->typedName = c.typed;
        step();
        EXPECT_EQ(s->okButton->bDisabled, !c.bOk) << "'" << wideToUtf8(c.typed) << "'";
        typeText(L"\r");
        EXPECT_EQ(m.countProfiles(), c.bOk ? 1 : 0);
        if (c.bOk) {
            EXPECT_EQ(m.getCurrentProfile().getName(), c.typed) << "stored as typed";
            step();
            EXPECT_NE(manager->getTop(), s);
        } else {
            s->bFinished = 1;
            step();
        }
    }
}

TEST_F(ProfileScreensTest, TheNameStaysCentredWhileTheCaretBlinks)
{
    auto* s = push(new ContextProfileName(profiles, config, true));
    s->typedName = L"abc";
    // Through the system font, measured with the caret.
    const float w = s->nameDisplay->font->measureText(L"abc_", true, nullptr, 0x202).width;
    ASSERT_GT(w, 0.0f);
    bool seen[2] = {false, false};
    // Ten steps of 0.05 s cover half a second, long enough to see both caret states.
    for (int i = 0; i < 10; ++i) {
        step(0.05);
        const bool bCaret = s->nameDisplay->text == L"abc_";
        EXPECT_TRUE(bCaret || s->nameDisplay->text == L"abc");
        seen[bCaret ? 1 : 0] = true;
        EXPECT_FLOAT_EQ(s->nameDisplay->position.x, -w / 2);
        EXPECT_FLOAT_EQ(s->nameDisplay->local2world(Vector3()).x, -w / 2) << "drawn where it is placed";
        EXPECT_EQ(s->nameDisplay->position.y, 50.0f);
        EXPECT_EQ(s->nameDisplay->textFlags, 0x202);
    }
    EXPECT_TRUE(seen[0] && seen[1]) << "the caret blinks";
}

TEST_F(ProfileScreensTest, TouchRebuildsTheScreenWithLetterKeysKeepingTheName)
{
    auto* s = push(new ContextProfileName(profiles, config, true));
    s->typedName = L"Jo";
    EXPECT_EQ(s->okButton->position.y, -80.0f);
    // Touch mode rebuilds the screen but keeps the typed name. OK drops from y -80 to -150 and the
    // name moves up to 150.
    input->setInputMode(OvxInput::INPUT_TOUCH);
    step();
    EXPECT_EQ(s->typedName, L"Jo");
    EXPECT_EQ(s->okButton->position.y, -150.0f);
    EXPECT_EQ(s->nameDisplay->position.y, 150.0f);
    std::map<wchar_t, Vector3> keys;
    for (BasicLink* l = s->firstChild; l; l = l->next)
        if (auto* k = dynamic_cast<MenuItemCharKey*>(static_cast<OvxBase*>(l)))
            keys[k->character] = k->position;
    // The 28 keys are 26 letters, space and Backspace (8). They sit in columns 74 apart from x
    // -222 to 222, in rows at y 50, 0, -50 and -100. Row -100 ends with v to z, then space at 148
    // and Backspace at 222.
    EXPECT_EQ(keys.size(), 28u);
    struct Case {
        wchar_t c;
        float x, y;
    } cases[] = {{L'a', -222, 50}, {L'g', 222, 50}, {L'h', -222, 0}, {L'v', -222, -100},
                 {L'z', 74, -100}, {L' ', 148, -100}, {8, 222, -100}};
    for (const Case& c : cases)
        EXPECT_EQ(keys[c.c], Vector3(c.x, c.y, 0.0f)) << int(c.c);

    click(keys[L'e'].x, keys[L'e'].y);
    EXPECT_EQ(s->typedName, L"Joe");
    click(keys[8].x, keys[8].y);
    EXPECT_EQ(s->typedName, L"Jo");
    // Mouse mode is put back at the end of the test.
    input->setInputMode(OvxInput::INPUT_MOUSE);
}

struct GreetingPathTest : ProfileScreensTest {
    std::unique_ptr<GameApplication> app;
    void SetUp() override
    {
        ProfileScreensTest::SetUp();
        // Building GameApplication installs the greeting's screen makers. TearDown nulls both
        // after the application is reset, so they do not carry into later tests.
        app = std::make_unique<GameApplication>(); // installs the greeting's screens
        global = app.get();
    }
    void TearDown() override
    {
        manager.reset();
        global = nullptr;
        app.reset();
        PlayerGreeting::makePlayersScreen = nullptr;
        PlayerGreeting::makeProfileNameScreen = nullptr;
        ProfileScreensTest::TearDown();
    }
};

TEST_F(GreetingPathTest, WithoutAProfileTheNameMustBeGivenThenTheGreetingOpensThePlayers)
{
    // With no profile yet, pushing a menu that holds the greeting opens the name entry at once,
    // with Escape switched off. After Kim and Enter the menu returns with Kim current. A click
    // just below GREETING_Y then opens the players list.
    auto* menu = new ContextMenu();
    auto* greeting = new PlayerGreeting(app->profiles, app->config);
    menu->addItem(greeting);
    push(menu);
    step();
    auto* name = dynamic_cast<ContextProfileName*>(manager->getTop());
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->bEscapeCloses, 0);
    tapKey(KEY_ESCAPE);
    step();
    EXPECT_EQ(manager->getTop(), name) << "Escape does nothing";
    typeText(L"Kim\r");
    step();
    EXPECT_EQ(manager->getTop(), menu);
    EXPECT_EQ(app->profiles.getCurrentProfile().getName(), L"Kim");

    click(0.0f, PlayerGreeting::GREETING_Y - 10.0f);
    EXPECT_NE(dynamic_cast<ContextPlayers*>(manager->getTop()), nullptr);
}

} // namespace
