// A fresh mission on a server and a client with the story scenes linked: the
// chapter start shows the opening on the client, beginning with its title
// scene; the chapter waits under it and goes on to the briefing once the
// last scene has closed. The won campaign shows the ending and ends when it
// closes.
#include "engine/core/RuntimeClass.h"
#include "game/app/GameConfiguration.h"
#include "game/flow/GameController.h"
#include "game/flow/GameOptions.h"
#include "game/flow/GameSettings.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/OverlayStack.h"
#include "game/scenes/CutsceneIntro1.h"
#include "game/scenes/CutsceneWin1.h"
#include "scenes/SceneWorld.h"

#include <gtest/gtest.h>

namespace {

GameConfiguration* missionConfig = nullptr;

struct MissionStartTest : SceneWorld {
    GameConfiguration config{GameConfiguration::DETACHED};
    GameConfiguration* (*savedOptions)() = nullptr;
    GameConfiguration* (*savedSettings)() = nullptr;

    MissionStartTest() { bCampaignHeld = false; }
    void SetUp() override
    {
        profile.reset();
        profile.setName(L"Ada");
        missionConfig = &config;
        savedOptions = GameOptions::configuration;
        savedSettings = GameSettings::configuration;
        GameOptions::configuration = [] { return missionConfig; };
        GameSettings::configuration = [] { return missionConfig; };
        SceneWorld::SetUp();
        join(first, 0x101, L"Ann");
    }
    void TearDown() override
    {
        SceneWorld::TearDown();
        GameOptions::configuration = savedOptions;
        GameSettings::configuration = savedSettings;
        missionConfig = nullptr;
    }
    int serverState() { return controllerOf(server).OvxBase::state; }
};

} // namespace

TEST_F(MissionStartTest, TheOpeningHoldsTheNewMissionAndTheChapterGoesOnAfterIt)
{
    ASSERT_EQ(serverState(), GameController::STATE_CHAPTER_START);
    auto* stack = dynamic_cast<OverlayStack*>(rootOf(first).getContextOverlay());
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->kind, 1);
    EXPECT_NE(dynamic_cast<CutsceneIntro1*>(stack->getCurrentScene()), nullptr);

    double shown = 0.0;
    // The six scenes of the opening: 298.45 s, in quarter
    // seconds (each scene's own timing is its own test's).
    const double savedStep = testFrameStep;
    testFrameStep = 0.25;
    while (rootOf(server).getContextOverlay() && shown < 330.0) {
        frame();
        shown += testFrameStep;
        ASSERT_EQ(serverState(), GameController::STATE_CHAPTER_START) << "the chapter waits under the scenes";
    }
    testFrameStep = savedStep;
    EXPECT_GE(shown, 298.45);
    EXPECT_LT(shown, 299.75);
    for (int i = 0; i < 600 && serverState() == GameController::STATE_CHAPTER_START; ++i)
        frame();
    EXPECT_EQ(serverState(), GameController::STATE_BRIEFING);
}

TEST_F(MissionStartTest, TheWonCampaignShowsTheEndingAndEndsWhenItCloses)
{
    // The opening skipped scene by scene.
    bool (*savedSkip)() = OverlayStack::skipPressed;
    OverlayStack::skipPressed = [] { return true; };
    for (int i = 0; i < 60 && rootOf(server).getContextOverlay(); ++i)
        frame();
    OverlayStack::skipPressed = [] { return false; };
    ASSERT_EQ(rootOf(server).getContextOverlay(), nullptr);
    onServer([&] { controllerOf(server).setState(GameController::STATE_CAMPAIGN_WON, 0.0); });

    const double savedStep = testFrameStep;
    testFrameStep = 0.5;
    OverlayStack* ending = nullptr;
    for (int i = 0; i < 100 && !ending; ++i) {
        frame();
        ending = dynamic_cast<OverlayStack*>(rootOf(first).getContextOverlay());
    }
    ASSERT_NE(ending, nullptr);
    EXPECT_EQ(serverState(), GameController::STATE_ENDING);
    EXPECT_EQ(ending->kind, OverlayStack::KIND_ENDING);
    EXPECT_EQ(ending->countScenes(), 4);
    EXPECT_NE(dynamic_cast<CutsceneWin1*>(ending->getCurrentScene()), nullptr);
    double shown = 0.0;
    while (rootOf(server).getContextOverlay() && shown < 500.0) {
        EXPECT_NE(serverState(), GameController::STATE_END) << "not before the ending closes, " << shown;
        frame();
        shown += testFrameStep;
    }
    EXPECT_GE(shown, 482.7 - 1.0);
    for (int i = 0; i < 10 && serverState() != GameController::STATE_END; ++i)
        frame();
    EXPECT_EQ(serverState(), GameController::STATE_END);
    testFrameStep = savedStep;
    OverlayStack::skipPressed = savedSkip;
}
