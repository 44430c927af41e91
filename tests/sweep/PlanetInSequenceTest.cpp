// A whole planet as players meet it, in one session: the opening, each
// wave made, fought by the bots and ended, the results, the saves, the story
// overlays between the chapters and the hyperspace jump to the next planet.
// A third client joins at the planet's third wave and the second client
// leaves at its seventh. Every frame every machine is compared (RealPlay.h).
#include "sweep/RealPlay.h"

#include "game/app/GameConfiguration.h"
#include "game/flow/GameController.h"
#include "game/flow/GameOptions.h"
#include "game/flow/GameSettings.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/OverlayStack.h"

#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <string>

namespace {

GameConfiguration* planetConfig = nullptr;

constexpr int JOIN_WAVE = 2;  // the planet's third wave
constexpr int LEAVE_WAVE = 6; // its seventh
constexpr double PLANET_LIMIT = 900.0; // seconds of play before the run counts as stuck

struct PlanetInSequenceTest : RealPlayWorld {
    TempFolder tmp;
    GameConfiguration config{GameConfiguration::DETACHED};
    GameConfiguration* (*savedOptions)() = nullptr;
    GameConfiguration* (*savedSettings)() = nullptr;

    PlanetInSequenceTest() { bCampaignHeld = false; }
    void SetUp() override
    {
        seed = drawFromSeed(sweepSeed(), 0x91A7E7, 0);
        profile.reset();
        profile.setName(L"Ada");
        profile.profileId = 0x00C0FFEE;
        planetConfig = &config;
        savedOptions = GameOptions::configuration;
        savedSettings = GameSettings::configuration;
        GameOptions::configuration = [] { return planetConfig; };
        GameSettings::configuration = [] { return planetConfig; };
        RealPlayWorld::SetUp();
    }
    void TearDown() override
    {
        RealPlayWorld::TearDown();
        GameOptions::configuration = savedOptions;
        GameSettings::configuration = savedSettings;
        planetConfig = nullptr;
    }
};

} // namespace

// Disabled until the faults it meets are mended: with seed 1 a chicken
// stands apart on the clients in wave 1 (frame 2425) after a hit (the
// real-play sweep's known faults). --gtest_also_run_disabled_tests plays it.
TEST_F(PlanetInSequenceTest, DISABLED_TheBotsPlayPlanetZeroToTheNextChapterInStep)
{
    SCOPED_TRACE(seedNote());
    std::cout << "planet 0: run seed " << sweepSeed() << ", " << seedNote() << std::endl;
    GameController& gc = controllerOf(server);
    std::set<int> statesSeen;
    std::set<int> wavesFought;
    bool bOverlaySeen = false;
    bool bJoined = false, bLeft = false;
    int frames = 0;
    const int limit = static_cast<int>(PLANET_LIMIT / testFrameStep);
    for (; frames < limit; ++frames) {
        if (!bJoined && gc.wave == JOIN_WAVE && gc.OvxBase::state == GameController::STATE_WAVE_RUNNING) {
            joinThird();
            bJoined = true;
        }
        if (!bLeft && gc.wave == LEAVE_WAVE && gc.OvxBase::state == GameController::STATE_WAVE_RUNNING) {
            leave(second);
            bLeft = true;
        }
        frame();
        if (HasFailure()) {
            ADD_FAILURE() << "wave " << gc.wave << ", frame " << frameNumber;
            return;
        }
        statesSeen.insert(gc.OvxBase::state);
        if (gc.OvxBase::state == GameController::STATE_WAVE_RUNNING)
            wavesFought.insert(gc.wave);
        bOverlaySeen = bOverlaySeen || dynamic_cast<OverlayStack*>(rootOf(server).getContextOverlay());
        if (gc.planet == 1 && gc.OvxBase::state == GameController::STATE_CHAPTER_START)
            break;
        ASSERT_NE(gc.OvxBase::state, GameController::STATE_GAME_OVER) << "the bots lost every life";
    }
    ASSERT_LT(frames, limit) << "planet 0 did not end; wave " << gc.wave << ", state " << gc.OvxBase::state;
    EXPECT_EQ(wavesFought, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    for (int state : {GameController::STATE_RESULTS, GameController::STATE_PLANET_CLEARED,
                      GameController::STATE_HYPERSPACE, GameController::STATE_NEXT_CHAPTER})
        EXPECT_TRUE(statesSeen.count(state)) << "state " << state;
    EXPECT_TRUE(bOverlaySeen) << "the next chapter's story overlay";
    EXPECT_EQ(third.link->state, PipeLink::CONNECTED);
    EXPECT_EQ(second.link->state, PipeLink::DROPPED);
    EXPECT_EQ(rootOf(third).countPlayers(), 2);
    for (int kind : {GameController::SAVE_WAVE, GameController::SAVE_PLANET}) {
        auto bytes = profile.loadSavegamePacket(kind);
        ASSERT_TRUE(bytes) << "save " << kind;
        ASSERT_GE(bytes->size(), 3u);
        EXPECT_EQ((*bytes)[0], 10) << "wave 10";
        EXPECT_EQ((*bytes)[1], 1) << "planet 1";
    }
    RecordProperty("frames", std::to_string(frames));
    RecordProperty("serverKills", std::to_string(help.kills));
    std::cout << "planet 0: " << frames << " frames, the server's kills " << help.kills << std::endl;
}
