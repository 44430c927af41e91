// A whole planet as players meet it, in one session: the opening, each
// wave made, fought by the bots and ended, the results, the saves, the story
// overlays between the chapters and the hyperspace jump to the next planet.
// The first client plays alone from the opening (a mission is saved after
// each wave), a third joins at the planet's third wave (nothing is saved
// while two play) and the first leaves at its seventh, so the joiner plays
// the planet's end alone and its mission is saved. The bots are careful and
// a player down to its last life gets lives back: they still die, but the
// planet does not end early. Every frame every machine is compared
// (RealPlay.h).
#include "sweep/RealPlay.h"

#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/OverlayStack.h"
#include "game/player/PlayerInfo.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <set>
#include <string>

namespace {

constexpr int JOIN_WAVE = 2;  // the planet's third wave
constexpr int LEAVE_WAVE = 6; // its seventh
constexpr double PLANET_LIMIT = 900.0; // seconds of play before the run counts as stuck

struct PlanetInSequenceTest : RealPlayWorld {
    std::unique_ptr<NewPlayerCampaign> campaign;

    PlanetInSequenceTest()
    {
        bCampaignHeld = false;
        players = 1;
    }
    void SetUp() override
    {
        seed = drawFromSeed(sweepSeed(), 0x91A7E7, 0);
        campaign = std::make_unique<NewPlayerCampaign>(profile);
        RealPlayWorld::SetUp();
        for (auto& bot : bots)
            bot->bCareful = true;
        help.livesKept = PlayerInfo::START_LIVES;
    }
    void TearDown() override
    {
        RealPlayWorld::TearDown();
        campaign.reset();
    }
};

} // namespace

TEST_F(PlanetInSequenceTest, TheBotsPlayPlanetZeroToTheNextChapterInStep)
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
            leave(first);
            bLeft = true;
        }
        onServer([&] { help.beforeFrame(gc); });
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
    EXPECT_EQ(first.link->state, PipeLink::DROPPED);
    EXPECT_EQ(rootOf(third).countPlayers(), 1);
    expectMissionsSavedAt(profile, 10, 1); // the joiner's, alone since the first left
    RecordProperty("frames", std::to_string(frames));
    RecordProperty("serverKills", std::to_string(help.kills));
    std::cout << "planet 0: " << frames << " frames, the server's kills " << help.kills << std::endl;
}
