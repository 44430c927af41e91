// Save the World over the real application: its items for each state of the
// profile's saved missions, the locked Superstar Hero, Next and Back, the
// career buttons, and the main menu entries that open it and the Hall of
// Fame.
#include "NetManagerFixture.h"

#include "engine/core/ChildIterator.h"
#include "engine/present/FadingText.h"
#include "game/app/ContextMessageBox.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/menu/ExpandingButton.h"
#include "game/app/menu/MenuItemBack.h"
#include "game/app/menu/MenuItemButton.h"
#include "game/app/menu/MenuItemChoice.h"
#include "game/screens/career/ContextCareerMedals.h"
#include "game/screens/career/ContextCareerStatistics.h"
#include "game/screens/career/ContextCareerUnlockables.h"
#include "game/screens/help/ContextHelp.h"
#include "game/screens/net/GameClient.h"
#include "game/screens/play/ContextSaveTheWorld.h"
#include "game/screens/scores/ContextHallOfFame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct SaveTheWorldTest : NetManagerFixture {
    ProfileData& profile() { return app->profiles.getCurrentProfile(); }
    ContextSaveTheWorld* open()
    {
        clickAt(0, -50); // Save the World
        return topAs<ContextSaveTheWorld>();
    }
    static std::vector<std::wstring> hints(ContextSaveTheWorld& s)
    {
        std::vector<std::wstring> out;
        for (ChildIterator c(&s); !c.done; c.step())
            if (auto* t = dynamic_cast<FadingText*>(c.current); t && t->font != findFont(L"fontLarge"))
                out.push_back(t->text);
        return out;
    }
};

TEST_F(SaveTheWorldTest, ItemsFollowTheSavedMissions)
{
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
        run(*app);
        EXPECT_EQ(s->continueItem->bDisabled, !c.bContinueEnabled);
        EXPECT_EQ(s->continueItem->disabledHelpText,
                  c.bContinueEnabled ? L"" : L"You don't have a saved mission yet.");
        EXPECT_EQ(s->missionChoice, c.choice);
        EXPECT_EQ(hints(*s), c.hints);
        const bool bDifficultiesOff = c.choice == ContextSaveTheWorld::CONTINUE_MISSION;
        EXPECT_EQ(s->rookieItem->bDisabled, bDifficultiesOff);
        EXPECT_EQ(s->veteranItem->bDisabled, bDifficultiesOff);
        EXPECT_TRUE(s->superstarItem->bDisabled) << "locked";
        EXPECT_EQ(s->superstarItem->disabledHelpText, L"This feature has not been unlocked yet");
        if (c.bContinueEnabled) {
            clickAt(-300, 25); // Start new mission
            EXPECT_EQ(s->missionChoice, ContextSaveTheWorld::NEW_MISSION);
            EXPECT_FALSE(s->rookieItem->bDisabled);
        }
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
        EXPECT_TRUE(logged(L"Starting net manager for gametype 0, bFriendsGame=0, bDoNotMatch=0"));
        ASSERT_TRUE(reaches(ContextNetManager::PLAYING, 250));
        m->client->quitReason = NetRole::QUIT_USERQUIT;
        run(*app);
        run(*app);
        ASSERT_EQ(top(), menu) << "Save the World closed with Next";
    }
}

TEST_F(SaveTheWorldTest, InternetMultiplayerNeedsTheMasterServerTheWizardSets)
{
    ContextSaveTheWorld* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->internetItem->position, Vector3(0, -200, 0));
    EXPECT_EQ(s->internetItem->caption, L"Internet multiplayer");
    EXPECT_EQ(s->internetItem->helpText, L"Team up with pilots from all over the world.");

    // None set: a notice, and Save the World stays.
    clickAt(0, -200);
    auto* box = topAs<ContextMessageBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, L"Internet games are not available.|Please run the Network Wizard|for a status update.");
    EXPECT_EQ(manager(), nullptr);
    box->bFinished = 1;
    run(*app);
    ASSERT_EQ(top(), s);

    // Set: the net manager registers with it.
    const uint8_t stored[8] = {2, 0, 0x5D, 0xC0, 127, 0, 0, 1}; // 127.0.0.1:24000
    std::memcpy(app->config.masterServer, stored, 8);
    clickAt(0, -200);
    ContextNetManager* m = manager();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(top(), m);
    EXPECT_EQ(m->gametype, ContextNetManager::GAME_INTERNET);
    EXPECT_EQ(m->state, ContextNetManager::REGISTERING);
    EXPECT_EQ(s->bFinished, 1);
}

TEST_F(SaveTheWorldTest, BackLeavesTheProfileUnchangedAndTheCareerButtonsOpenTheirScreens)
{
    profile().bHasSavedGame[0] = true;
    profile().difficulty = 1;
    ContextSaveTheWorld* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->careerPanel->position.x, 225.0f);
    struct Case {
        MenuItemButton* item;
        bool (*isScreen)(Context*);
    } cases[] = {
        {s->medalsItem, [](Context* c) { return dynamic_cast<ContextCareerMedals*>(c) != nullptr; }},
        {s->statisticsItem, [](Context* c) { return dynamic_cast<ContextCareerStatistics*>(c) != nullptr; }},
        {s->unlockablesItem, [](Context* c) { return dynamic_cast<ContextCareerUnlockables*>(c) != nullptr; }},
    };
    for (const Case& c : cases) {
        c.item->bClicked = true;
        run(*app);
        run(*app);
        EXPECT_TRUE(c.isScreen(top()));
        top()->bFinished = 1;
        run(*app);
        run(*app);
        ASSERT_EQ(top(), s);
    }
    EXPECT_EQ(s->missionChoice, ContextSaveTheWorld::CONTINUE_MISSION);
    clickAt(-305, -200);
    EXPECT_EQ(top(), menu);
    EXPECT_TRUE(profile().bHasSavedGame[0]);
    EXPECT_EQ(profile().difficulty, 1);
    EXPECT_EQ(manager(), nullptr);
}

TEST_F(SaveTheWorldTest, TheMenuOpensTheHallOfFameAndItsMoreOptionsAndHelpThroughOptions)
{
    clickAt(0, -150); // Options...
    clickAt(0, -100); // Help
    EXPECT_NE(topAs<ContextHelp>(), nullptr);
    clickAt(-305, -200);
    clickAt(-305, -200);
    ASSERT_EQ(top(), menu);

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
