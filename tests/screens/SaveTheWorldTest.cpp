// Save the World over the real application: its items for each state of the
// profile's saved missions, the locked Superstar Hero, Next and Back, the
// career buttons, and the main menu entries that open it and the Hall of
// Fame.
#include "NetManagerFixture.h"

#include "engine/core/ChildIterator.h"
#include "engine/present/FadingText.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/menu/ExpandingButton.h"
#include "game/app/menu/MenuItemBack.h"
#include "game/app/menu/MenuItemButton.h"
#include "game/app/menu/MenuItemChoice.h"
#include "game/screens/career/ContextCareerMedals.h"
#include "game/screens/career/ContextCareerStatistics.h"
#include "game/screens/career/ContextCareerUnlockables.h"
#include "game/screens/net/GameClient.h"
#include "game/screens/play/ContextSaveTheWorld.h"
#include "game/screens/scores/ContextHallOfFame.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

// Fixture over NetManagerFixture: each test writes the profile through profile(), reaches the
// screen with open() from the main menu, and ends each case with Back so the next case opens a
// fresh screen built from the new profile fields.
struct SaveTheWorldTest : NetManagerFixture {
    ProfileData& profile() { return app->profiles.getCurrentProfile(); }
    ContextSaveTheWorld* open()
    {
        // The main menu's Save the World entry stands at (0, -50); every caller asserts the result
        // of topAs is not null before using it.
        clickAt(0, -50); // Save the World
        return topAs<ContextSaveTheWorld>();
    }
    static std::vector<std::wstring> hints(ContextSaveTheWorld& s)
    {
        std::vector<std::wstring> out;
        // Walks every child of the screen in child order and keeps the text of each FadingText not
        // drawn in fontLarge, so large-font texts drop out and the remaining lines compare in
        // order with the expected lists.
        for (ChildIterator c(&s); !c.done; c.step())
            if (auto* t = dynamic_cast<FadingText*>(c.current); t && t->font != findFont(L"fontLarge"))
                out.push_back(t->text);
        return out;
    }
};

TEST_F(SaveTheWorldTest, ItemsFollowTheSavedMissions)
{
    // One row per saved state: bWave and bPlanet go to bHasSavedGame[0] and [1]; choice is the
    // missionChoice the screen starts with, 0 in both saved rows and 1 in the empty one.
    struct Case {
        const char* what;
        bool bWave, bPlanet;
        bool bContinueEnabled;
        int32_t choice;
        std::vector<std::wstring> hints;
    } cases[] = {
        {"no saved mission", false, false, false, 1, {L"Select mission difficulty:"}},
        {"saved at a wave", true, false, true, 0,
         {L"Continue your game from where you left off.", L"WARNING: Any existing progress will be lost!"}},
        {"saved at a star system", false, true, true, 0,
         {L"Start at last visited star system.", L"WARNING: Any existing progress will be lost!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        profile().bHasSavedGame[0] = c.bWave;
        profile().bHasSavedGame[1] = c.bPlanet;
        ContextSaveTheWorld* s = open();
        ASSERT_NE(s, nullptr);
        // One frame before the checks, so the disabled states and hint texts are read after the
        // screen has ticked once.
        run(*app);
        EXPECT_EQ(s->continueItem->bDisabled, !c.bContinueEnabled);
        EXPECT_EQ(s->continueItem->disabledHelpText,
                  c.bContinueEnabled ? L"" : L"You don't have a saved mission yet.");
        EXPECT_EQ(s->missionChoice, c.choice);
        EXPECT_EQ(hints(*s), c.hints);
        // Rookie and Veteran are disabled only while the choice is Continue; with no saved mission
        // the choice starts as new, so both stay enabled.
        const bool bDifficultiesOff = c.choice == ContextSaveTheWorld::CONTINUE_MISSION;
        EXPECT_EQ(s->rookieItem->bDisabled, bDifficultiesOff);
        EXPECT_EQ(s->veteranItem->bDisabled, bDifficultiesOff);
        // Superstar Hero stays disabled in every row, since none of them sets the profile's
        // unlockable.
        EXPECT_TRUE(s->superstarItem->bDisabled) << "locked";
        EXPECT_EQ(s->superstarItem->disabledHelpText, L"This feature has not been unlocked yet");
        // Only with a save can the choice move: the click at (-300, 25) picks Start new mission
        // and re-enables the difficulties.
        if (c.bContinueEnabled) {
            clickAt(-300, 25); // Start new mission
            EXPECT_EQ(s->missionChoice, ContextSaveTheWorld::NEW_MISSION);
            EXPECT_FALSE(s->rookieItem->bDisabled);
        }
        // Back at (-305, -200) must return to the main menu, or the next row's open() would click
        // on the wrong screen.
        clickAt(-305, -200); // Back
        ASSERT_EQ(top(), menu);
    }
}

TEST_F(SaveTheWorldTest, SuperstarHeroNeedsItsUnlockableUnlockedAndSwitchedOn)
{
    struct Case {
        bool bUnlocked;
        int32_t enabled;
        int32_t difficultyAfter;
    } cases[] = {{false, 0, 1}, {true, 0, 1}, {false, 1, 1}, {true, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bUnlocked << " " << c.enabled);
        profile().bUnlocked[0] = c.bUnlocked;
        profile().enabled[0] = c.enabled;
        profile().difficulty = 2;
        ContextSaveTheWorld* s = open();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(profile().difficulty, c.difficultyAfter) << "after the first frame";
        // The item is disabled exactly when the difficulty did not stay at 2.
        EXPECT_EQ(s->superstarItem->bDisabled, c.difficultyAfter != 2);
        clickAt(-305, -200);
        ASSERT_EQ(top(), menu);
    }
}

TEST_F(SaveTheWorldTest, NextKeepsOrClearsTheSavedMissionThenOpensTheNetManager)
{
    struct Case {
        bool bNew;
        bool bFlagsAfter;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bNew);
        // Both flags start true so that clearing each one shows on its own.
        profile().bHasSavedGame[0] = true;
        profile().bHasSavedGame[1] = true;
        ContextSaveTheWorld* s = open();
        ASSERT_NE(s, nullptr);
        if (c.bNew)
            clickAt(-300, 25);
        clickAt(305, -200); // Next
        EXPECT_EQ(profile().bHasSavedGame[0], c.bFlagsAfter);
        EXPECT_EQ(profile().bHasSavedGame[1], c.bFlagsAfter);
        ContextNetManager* m = manager();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(top(), m);
        EXPECT_EQ(m->gametype, ContextNetManager::GAME_LOCAL);
        EXPECT_FALSE(m->bFriendsGame);
        EXPECT_FALSE(m->bDoNotMatch);
        // The log line must name gametype 0 and both flags 0, matching the fields checked above.
        EXPECT_TRUE(logged(L"Starting net manager for gametype 0, bFriendsGame=0, bDoNotMatch=0"));
        // Waits, within the limit of 250 passed to reaches, for the local game to be playing
        // before it is ended.
        ASSERT_TRUE(reaches(ContextNetManager::PLAYING, 250));
        // A user quit on the client ends the game; two frames let the manager close, and the menu
        // is then on top because Next had already closed Save the World.
        m->client->quitReason = NetRole::QUIT_USERQUIT;
        run(*app);
        run(*app);
        ASSERT_EQ(top(), menu) << "Save the World closed with Next";
    }
}

TEST_F(SaveTheWorldTest, TheScreenHoldsExactlyItsItemsInTheirPlaces)
{
    // Every menu item of the screen, in creation order, then the career
    // buttons inside the panel: nothing leads to a network game.
    struct Row {
        const wchar_t* caption;
        Vector3 at;
    };
    // The Back and Next captions keep their tab, spaces and newline, so the comparison is against
    // the exact stored strings.
    const Row screenRows[] = {
        {L"Continue mission", {-300, 100, 0}}, {L"Start new mission", {-300, 25, 0}},
        {L"Rookie", {-220, -50, 0}},           {L"Veteran", {-220, -90, 0}},
        {L"Superstar Hero", {-220, -130, 0}},  {L"\t  Back", {-305, -200, 0}},
        {L"Next  \n", {305, -200, 0}},
    };
    const Row panelRows[] = {{L"Medals", {225, 25, 0}}, {L"Statistics", {225, -25, 0}}, {L"Unlockables", {225, -75, 0}}};
    // Only direct children that are MenuItems, in link order, which is the order they were
    // created; texts and other children are skipped.
    auto itemsOf = [](OvxBase& parent) {
        std::vector<MenuItem*> out;
        for (BasicLink* l = parent.firstChild; l; l = l->next)
            if (auto* item = dynamic_cast<MenuItem*>(static_cast<OvxBase*>(l)))
                out.push_back(item);
        return out;
    };
    auto expectRows = [](const std::vector<MenuItem*>& items, const Row* rows, size_t n) {
        // ASSERT inside the lambda returns from it alone, so a list of the wrong size stops before
        // items[i] is read past its end.
        ASSERT_EQ(items.size(), n);
        for (size_t i = 0; i < n; ++i) {
            EXPECT_EQ(items[i]->caption, rows[i].caption) << i;
            EXPECT_EQ(items[i]->position, rows[i].at) << i;
        }
    };
    // The layout must be the same with and without a saved wave: a disabled Continue still stands
    // in its place.
    for (bool bSaved : {false, true}) {
        SCOPED_TRACE(bSaved);
        profile().bHasSavedGame[0] = bSaved;
        ContextSaveTheWorld* s = open();
        ASSERT_NE(s, nullptr);
        expectRows(itemsOf(*s), screenRows, std::size(screenRows));
        expectRows(itemsOf(*s->careerPanel), panelRows, std::size(panelRows));
        // A click where no item stands must leave the screen on top and start no net manager.
        clickAt(0, -200); // the empty middle of the bottom row
        EXPECT_EQ(top(), s);
        EXPECT_EQ(manager(), nullptr);
        clickAt(-305, -200);
        ASSERT_EQ(top(), menu);
    }
}

TEST_F(SaveTheWorldTest, BackLeavesTheProfileUnchangedAndTheCareerButtonsOpenTheirScreens)
{
    // A saved wave and difficulty 1 that visiting the career screens and then Back must leave as
    // they are.
    profile().bHasSavedGame[0] = true;
    profile().difficulty = 1;
    ContextSaveTheWorld* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->careerPanel->position.x, 225.0f);
    // Each career button paired with a check that the screen on top is the one it should open.
    struct Case {
        MenuItemButton* item;
        bool (*isScreen)(Context*);
    } cases[] = {
        {s->medalsItem, [](Context* c) { return dynamic_cast<ContextCareerMedals*>(c) != nullptr; }},
        {s->statisticsItem, [](Context* c) { return dynamic_cast<ContextCareerStatistics*>(c) != nullptr; }},
        {s->unlockablesItem, [](Context* c) { return dynamic_cast<ContextCareerUnlockables*>(c) != nullptr; }},
    };
    for (const Case& c : cases) {
        // bClicked is set directly instead of clicking at a point; two frames let the screen act
        // on it and push the career screen.
        c.item->bClicked = true;
        run(*app);
        run(*app);
        EXPECT_TRUE(c.isScreen(top()));
        // Finishing the career screen and two more frames bring Save the World back on top, so
        // each button is tried from the same screen.
        top()->bFinished = 1;
        run(*app);
        run(*app);
        ASSERT_EQ(top(), s);
    }
    // The career screens leave the choice at Continue, which a saved wave gave the screen on
    // opening.
    EXPECT_EQ(s->missionChoice, ContextSaveTheWorld::CONTINUE_MISSION);
    clickAt(-305, -200);
    EXPECT_EQ(top(), menu);
    EXPECT_TRUE(profile().bHasSavedGame[0]);
    EXPECT_EQ(profile().difficulty, 1);
    EXPECT_EQ(manager(), nullptr);
}

TEST_F(SaveTheWorldTest, TheMenuOpensTheHallOfFameAndItsMoreOptions)
{
    // The menu's Hall of Fame entry at (0, -100); the button at (257, -200) opens a screen over
    // it, which on finishing hands back to the hall, and Back then returns to the menu.
    clickAt(0, -100);
    auto* hall = topAs<ContextHallOfFame>();
    ASSERT_NE(hall, nullptr);
    clickAt(257, -200);
    EXPECT_NE(top(), hall) << "More options...";
    top()->bFinished = 1;
    run(*app);
    run(*app);
    EXPECT_EQ(top(), hall);
    clickAt(-305, -200);
    EXPECT_EQ(top(), menu);
}

} // namespace
