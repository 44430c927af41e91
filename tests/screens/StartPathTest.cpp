// The real start path over the generated data set: the loader, the maker's
// splash, the title sequence and the main menu, each closed by the fire key,
// a click or Escape; the menu saves on each return and ends the program when
// it closes.
#include "AppStartFixture.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/FadingSprite.h"
#include "engine/present/FadingText.h"
#include "game/app/ContextManager.h"
#include "game/app/ContextMessageBox.h"
#include "game/app/Loader.h"
#include "game/app/ScreenFader.h"
#include "game/app/menu/MenuItemBack.h"
#include "game/app/menu/MenuItemButton.h"
#include "game/objects/title/CreditsScroller.h"
#include "game/objects/title/TitleLogo.h"
#include "game/screens/ContextMainMenu.h"
#include "game/screens/ContextSplashLogo.h"
#include "game/screens/ContextTitleSequence.h"
#include "game/screens/help/ContextCredits.h"
#include "game/screens/profiles/ContextProfileName.h"
#include "game/screens/GameApplication.h"
#include "engine/present/BlenderCamera.h"
#include "game/screens/MenuBackground.h"

#include <memory>

namespace {

using namespace startup;

constexpr int KEY_FIRE = 57; // player 1's fire key by default

struct StartPathTest : AppStartFixture {
    // The manager's contexts in link order, bottom first: after load the loader is at index 0 and
    // the top screen last.
    std::vector<Context*> stack() const
    {
        std::vector<Context*> out;
        for (BasicLink* l = app->contextManager->firstChild; l; l = l->next)
            out.push_back(static_cast<Context*>(l));
        return out;
    }
    // The way a player closes a screen: 0 the fire key, 1 a click, 2 Escape.
    void closeBy(int way)
    {
        // Every way ends with one more frame so the close has taken effect before the caller
        // checks the top; a click is a press at (0, 0), a frame, then the release.
        switch (way) {
        case 0: runKey(*app, KEY_FIRE); break;
        case 1:
            pressMouse(0, 0);
            run(*app);
            releaseMouse();
            break;
        default: runKey(*app, KEY_ESCAPE); break;
        }
        run(*app);
    }
    template <class T> int countChildren(OvxBase& node) const
    {
        int n = 0;
        for (BasicLink* l = node.firstChild; l; l = l->next)
            n += dynamic_cast<T*>(static_cast<OvxBase*>(l)) ? 1 : 0;
        return n;
    }
};

TEST_F(StartPathTest, TheLoaderHandsOverToTheSplashTheTitleSequenceAndTheMenu)
{
    load();
    const std::vector<Context*> s = stack();
    // Four contexts in this order, so index 1 is the menu and index 3, the splash, is on top.
    ASSERT_EQ(s.size(), 4u) << "the loader, the menu, the title sequence, the maker's splash";
    auto* menu = dynamic_cast<ContextMainMenu*>(s[1]);
    ASSERT_NE(menu, nullptr);
    auto* title = dynamic_cast<ContextTitleSequence*>(s[2]);
    ASSERT_NE(title, nullptr);
    auto* splash = dynamic_cast<ContextSplashLogo*>(s[3]);
    ASSERT_NE(splash, nullptr);

    ASSERT_NE(dynamic_cast<MenuBackground*>(app->menuBackground), nullptr);
    ASSERT_NE(app->snowContext, nullptr);
    // The menu and the title share the menu background as underlay; only the menu has the snow as
    // its overlay.
    EXPECT_EQ(menu->underlay, app->menuBackground);
    EXPECT_EQ(menu->overlay, app->snowContext);
    EXPECT_EQ(title->underlay, app->menuBackground);
    EXPECT_EQ(title->bAnyKeyCloses, 1);
    EXPECT_EQ(title->bShowPointer, 0);
    EXPECT_EQ(title->bDeleteOnClose, 1);

    // The maker's splash: centred without a "channelLogo", 3.5 s on black.
    EXPECT_EQ(splash->channelLogo, nullptr);
    EXPECT_EQ(splash->makerLogo->position.x, 0.0f);
    EXPECT_NE(splash->makerLogo->pSkin, nullptr);
    EXPECT_EQ(splash->makerLogo->scaleMode, 1);
    EXPECT_EQ(splash->duration, 3.5);
    EXPECT_EQ(splash->backgroundColor, 0xFF000000u);

    // The splash ends by itself, the title sequence follows and fades in.
    for (int i = 0; i < 40 && topAs<ContextSplashLogo>(); ++i)
        run(*app, 0.1);
    ASSERT_NE(topAs<ContextTitleSequence>(), nullptr);
    auto* background = static_cast<MenuBackground*>(app->menuBackground);
    // blendPoint.y is read around one default frame; at 0.02 s and 16 units a second it should
    // climb by 0.32.
    const float y0 = background->getBlenderCamera()->blendPoint.y;
    run(*app);
    EXPECT_NEAR(background->getBlenderCamera()->blendPoint.y - y0, 16.0f * 0.02f, 1e-4f)
        << "the stars climb 16 units a second under the sequence";
    EXPECT_GT(app->contextManager->screenFader->level, 0.8f) << "the sequence starts covered";
    EXPECT_EQ(app->contextManager->screenFader->target, 0.0f);
    // No save while the title screens cover the menu.
    EXPECT_EQ(countLogged(L"Global::saveUserData(): Saving."), 0) << "the menu was never the top";

    // Escape closes the title; the save comes in the frame after the menu is on top, not in the
    // closing frame.
    closeBy(2);
    ASSERT_EQ(topAs<ContextMainMenu>(), menu);
    run(*app);
    EXPECT_EQ(countLogged(L"Global::saveUserData(): Saving."), 1);
}

// Runs the close test once for each way closeBy knows: fire key, click and Escape.
class StartPathCloseTest : public StartPathTest, public ::testing::WithParamInterface<int> {};

TEST_P(StartPathCloseTest, EachScreenClosesAtOnce)
{
    load();
    run(*app);
    ASSERT_NE(topAs<ContextSplashLogo>(), nullptr);
    closeBy(GetParam());
    ASSERT_NE(topAs<ContextTitleSequence>(), nullptr);
    run(*app);
    closeBy(GetParam());
    EXPECT_NE(topAs<ContextMainMenu>(), nullptr);
    // Only the loader and the menu remain, so both the splash and the title sequence left the
    // stack.
    EXPECT_EQ(stack().size(), 2u) << "both deleted";
}

INSTANTIATE_TEST_SUITE_P(Ways, StartPathCloseTest, ::testing::Values(0, 1, 2));

TEST_F(StartPathTest, ASecondLogoStandsBesideTheMakersAndMissingSplashesAreSkipped)
{
    // Two resources registered before load: channelLogo splits the maker's splash to x -150 and
    // 150, and splashLogo4 adds a fifth context lasting 3 s.
    OvxBase channel;
    resources->addResource(&channel, L"channelLogo");
    OvxBase branding;
    resources->addResource(&branding, L"splashLogo4");
    load(); // registers the two as well: they are looked up only at its end
    const std::vector<Context*> s = stack();
    ASSERT_EQ(s.size(), 5u) << "the loader, the menu, the title, the maker's splash and one branding splash";
    EXPECT_EQ(s[4]->duration, 3.0);
    auto* splash = dynamic_cast<ContextSplashLogo*>(s[3]);
    ASSERT_NE(splash, nullptr);
    ASSERT_NE(splash->channelLogo, nullptr);
    EXPECT_EQ(splash->makerLogo->position.x, -150.0f);
    EXPECT_EQ(splash->channelLogo->position.x, 150.0f);
    EXPECT_EQ(splash->channelLogo->scaleMode, 0);
    // The app is released with global cleared first, while the two local resources it registered
    // still exist.
    global = nullptr;
    app.reset(); // before the two resources go
}

// Not under the title screens, whose Escape would close it unread: the
// notice comes when the main menu is first shown, and stays until answered.
TEST_F(StartPathTest, TheSettingsNoticeComesWithTheMenuAfterTheTitleScreens)
{
    // The notice is not built at load: none of the four contexts is a message box until the menu
    // shows.
    engine.configurationProblem = L"'/x/PV7Emberfeast.cfg' is not a file.";
    load();
    const std::vector<Context*> s = stack();
    ASSERT_EQ(s.size(), 4u) << "the loader, the menu, the title sequence, the maker's splash";
    for (Context* screen : s)
        EXPECT_EQ(dynamic_cast<ContextMessageBox*>(screen), nullptr);
    run(*app);
    ASSERT_NE(topAs<ContextSplashLogo>(), nullptr);
    closeBy(2);
    ASSERT_NE(topAs<ContextTitleSequence>(), nullptr);
    closeBy(2);
    // The message names the folder as the user data path without its final character.
    std::wstring folder = getUserDataPath();
    folder.pop_back();
    // For 50 frames the box stays on top over the menu, so it does not close by itself.
    for (int frame = 0; frame < 50; ++frame) {
        auto* box = topAs<ContextMessageBox>();
        ASSERT_NE(box, nullptr) << "frame " << frame;
        EXPECT_EQ(box->text, L"Your settings cannot be saved in " + folder + L".");
        EXPECT_NE(dynamic_cast<ContextMainMenu*>(box->prev), nullptr) << "over the menu";
        run(*app);
    }
    // Cleared before answering; it is set again after a trip through the credits, and returning to
    // the menu must bring no second notice.
    engine.configurationProblem.clear();
    // Answered, it leaves the menu, and a return to the menu brings no other.
    closeBy(2);
    ASSERT_NE(topAs<ContextMainMenu>(), nullptr);
    app->contextManager->pushContext(new ContextCredits(*app));
    run(*app);
    engine.configurationProblem = L"'/x/PV7Emberfeast.cfg' is not a file.";
    closeBy(2);
    EXPECT_NE(topAs<ContextMainMenu>(), nullptr);
    engine.configurationProblem.clear();
}

// On a first start the greeting opens the name entry over the menu in the
// menu's first frame; the notice waits for the entry to close and then comes
// over the menu, never under the entry's translucent box.
TEST_F(StartPathTest, OnAFirstStartTheSettingsNoticeComesAfterTheNameEntry)
{
    // The only profile is deleted so the start counts as a first start and the name entry opens.
    app->profiles.deleteProfile(app->profiles.currentProfile);
    ASSERT_EQ(app->profiles.countProfiles(), 0);
    engine.configurationProblem = L"'/x/PV7Emberfeast.cfg' is not a file.";
    load();
    run(*app);
    closeBy(2);
    closeBy(2);
    // For 20 frames the name entry stays on top and no message box sits anywhere in the stack.
    for (int frame = 0; frame < 20; ++frame) {
        ASSERT_NE(topAs<ContextProfileName>(), nullptr) << "frame " << frame;
        for (Context* screen : stack())
            EXPECT_EQ(dynamic_cast<ContextMessageBox*>(screen), nullptr) << "frame " << frame;
        run(*app);
    }
    // One character per frame, typedChar reset after each so it is not read again; the carriage
    // return ends the entry.
    for (wchar_t c : std::wstring(L"Ann\r")) {
        input->typedChar = static_cast<uint16_t>(c);
        run(*app);
        input->typedChar = 0;
    }
    run(*app);
    EXPECT_EQ(app->profiles.getCurrentProfile().getName(), L"Ann");
    std::wstring folder = getUserDataPath();
    folder.pop_back();
    auto* box = topAs<ContextMessageBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, L"Your settings cannot be saved in " + folder + L".");
    EXPECT_NE(dynamic_cast<ContextMainMenu*>(box->prev), nullptr) << "over the menu";
    closeBy(2);
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_NE(topAs<ContextMainMenu>(), nullptr) << "one notice only";
        run(*app);
    }
    engine.configurationProblem.clear();
}

TEST_F(StartPathTest, TheTitleEventsFireOnceEachAlsoWithLongFrames)
{
    load();
    ScreenFader& fader = *app->contextManager->screenFader;
    // With frames of 0.02, 0.7 and 3.0 s each event must fire once: one fade, one logo, one
    // scroller and at most two texts at a time.
    for (double frame : {0.02, 0.7, 3.0}) {
        ContextTitleSequence title(app->menuBackground);
        int mostTexts = 0, mostLogos = 0, fades = 0;
        double t = 0.0;
        while (t <= 95.0 && !title.bFinished) {
            t += frame;
            // The target is reset to 0 every frame so fades counts each frame in which the
            // sequence sets it to 1.
            fader.target = 0.0f;
            title.tickContents(t, frame);
            mostTexts = std::max(mostTexts, countChildren<FadingText>(title));
            mostLogos = std::max(mostLogos, countChildren<TitleLogo>(title));
            fades += fader.target == 1.0f ? 1 : 0;
        }
        EXPECT_TRUE(title.bFinished) << frame;
        EXPECT_GT(t, ContextTitleSequence::END_AT) << frame;
        // The sequence ends in the frame that passes END_AT, so t overshoots it by at most one
        // frame.
        EXPECT_LE(t, ContextTitleSequence::END_AT + frame + 1e-9) << frame;
        EXPECT_EQ(fades, 1) << frame;
        EXPECT_EQ(mostLogos, 1) << frame;
        EXPECT_GE(mostTexts, 1) << frame;
        EXPECT_LE(mostTexts, 2) << frame << ": the presenter line and the copyright line";
        EXPECT_EQ(countChildren<CreditsScroller>(title), 1) << frame;
    }
}

TEST(TitleSequenceTiming, AnEventFiresInTheFrameThatReachesIt)
{
    struct Case {
        double t, dt, at;
        bool fires;
    } cases[] = {{2.0, 0.02, 2.0, true},   {2.01, 0.02, 2.0, true}, {2.03, 0.02, 2.0, false},
                 {1.99, 0.02, 2.0, false}, {4.9, 3.0, 2.0, true},   {5.0, 3.0, 2.0, false},
                 {89.5, 2.0, 88.0, true},  {90.0, 2.0, 88.0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(ContextTitleSequence::reaches(c.t, c.dt, c.at), c.fires) << c.t << " " << c.dt << " " << c.at;
}

TEST_F(StartPathTest, EscapeOnTheMenuAsksAndNoKeepsIt)
{
    load();
    for (int i = 0; i < 2; ++i)
        closeBy(2);
    auto* menu = topAs<ContextMainMenu>();
    ASSERT_NE(menu, nullptr);
    run(*app);
    // Escape on the menu opens the box; Escape on the box answers No; a second Escape and a Yes
    // request the quit.
    runKey(*app, KEY_ESCAPE);
    run(*app);
    ASSERT_NE(topAs<ContextMessageBox>(), nullptr) << "Are you sure?";
    runKey(*app, KEY_ESCAPE); // the box closes: No
    run(*app);
    EXPECT_EQ(topAs<ContextMainMenu>(), menu);
    EXPECT_FALSE(app->isQuitRequested());
    runKey(*app, KEY_ESCAPE);
    run(*app);
    answerYesByKeys(*app);
    run(*app);
    EXPECT_TRUE(app->isQuitRequested());
}

TEST_F(StartPathTest, QuitEndsTheProgramWithoutAsking)
{
    load();
    for (int i = 0; i < 2; ++i)
        closeBy(2);
    auto* menu = topAs<ContextMainMenu>();
    ASSERT_NE(menu, nullptr);
    // The quit item stands at (-305, -200) and quits in the frames after the release, with no box
    // asked.
    EXPECT_EQ(menu->quitItem->position.x, -305.0f);
    EXPECT_EQ(menu->quitItem->position.y, -200.0f);
    run(*app);
    pressMouse(menu->quitItem->position.x, menu->quitItem->position.y);
    run(*app);
    releaseMouse();
    run(*app);
    run(*app);
    EXPECT_TRUE(app->isQuitRequested());
}

TEST_F(StartPathTest, RightToLeftTheQuitItemStandsAtTheLowerRight)
{
    load();
    // In this language the quit item moves to x 305 while the centred entries stay at 0; language
    // and direction are both reset afterwards so later tests start left to right.
    engine.pLanguage->setCurrentLanguage(6); // Hebrew
    {
        ContextMainMenu menu(*app);
        EXPECT_EQ(menu.quitItem->position.x, 305.0f);
        EXPECT_EQ(menu.saveTheWorldItem->position.x, 0.0f);
        EXPECT_EQ(menu.creditsItem->position.x, 0.0f);
    }
    engine.pLanguage->setCurrentLanguage(0);
    ContextMenu::setReadingDirection(0);
}

TEST_F(StartPathTest, EachReturnToTheMenuSavesOnceAndOpeningAScreenDoesNot)
{
    load();
    for (int i = 0; i < 2; ++i)
        closeBy(2);
    ASSERT_NE(topAs<ContextMainMenu>(), nullptr);
    run(*app);
    EXPECT_EQ(countLogged(L"Global::saveUserData(): Saving."), 1);
    // A plain context pushed over the menu covers it: no save while covered, and one more when it
    // finishes and the menu is on top again.
    auto* above = new Context();
    above->bDeleteOnClose = 1;
    app->contextManager->pushContext(above);
    run(*app);
    run(*app);
    EXPECT_EQ(countLogged(L"Global::saveUserData(): Saving."), 1) << "covered: no save";
    above->bFinished = 1;
    run(*app);
    run(*app);
    EXPECT_EQ(countLogged(L"Global::saveUserData(): Saving."), 2);
}

TEST_F(StartPathTest, TheMenuHoldsItsEntriesAllEnabled)
{
    load();
    auto* menu = dynamic_cast<ContextMainMenu*>(stack()[1]);
    ASSERT_NE(menu, nullptr);
    struct Row {
        MenuItemButton* item;
        float y;
        const wchar_t* caption;
    } rows[] = {{menu->saveTheWorldItem, -50.0f, L"Save the World"},
                {menu->hallOfFameItem, -100.0f, L"Hall of Fame"},
                {menu->optionsItem, -150.0f, L"Options..."}};
    // The three upper entries are centred at x 0 and stacked 50 apart from y -50; Credits follows
    // at -200.
    for (const Row& r : rows) {
        EXPECT_EQ(r.item->position.x, 0.0f);
        EXPECT_EQ(r.item->position.y, r.y);
        EXPECT_EQ(r.item->caption, r.caption);
        EXPECT_FALSE(r.item->bDisabled);
    }
    EXPECT_EQ(menu->creditsItem->position.y, -200.0f);
    EXPECT_EQ(menu->creditsItem->caption, L"Credits");
    EXPECT_FALSE(menu->creditsItem->bDisabled);
    EXPECT_FALSE(menu->quitItem->bDisabled);
    EXPECT_EQ(menu->quitItem->frameWidth(), 160.0f);
    ASSERT_NE(menu->titleLogo, nullptr);
    EXPECT_EQ(menu->titleLogo->position.y, 130.0f);
    EXPECT_EQ(menu->titleLogo->scale.x, 0.75f);

    // Save the World in the plain menu (not the game's) does nothing.
    const size_t before = stack().size();
    // In a menu built directly rather than by the game, a clicked Save the World is cleared in one
    // tick and pushes no screen.
    auto plain = std::make_unique<ContextMainMenu>(*app);
    plain->saveTheWorldItem->bClicked = true;
    plain->tickContents(0.0, 0.0);
    EXPECT_FALSE(plain->saveTheWorldItem->bClicked);
    EXPECT_EQ(stack().size(), before);
}

} // namespace

namespace {

TEST_F(StartPathTest, CreditsRollOverTheMenuAndEscapeReturnsToIt)
{
    load();
    for (int i = 0; i < 2; ++i)
        closeBy(2);
    auto* menu = topAs<ContextMainMenu>();
    ASSERT_NE(menu, nullptr);
    run(*app);
    // The Credits entry is pressed and released at its own position; the credits then sit over the
    // menu background, and Escape returns to the same menu.
    pressMouse(menu->creditsItem->position.x, menu->creditsItem->position.y);
    run(*app);
    releaseMouse();
    run(*app);
    run(*app);
    auto* credits = topAs<ContextCredits>();
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(credits->underlay, app->menuBackground);
    closeBy(2);
    EXPECT_EQ(topAs<ContextMainMenu>(), menu);
}

} // namespace
