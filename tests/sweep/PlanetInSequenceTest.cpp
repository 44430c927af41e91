// A whole planet as players meet it, in one session (CampaignRun.h): the
// opening, each wave made, fought by the bots and ended, the results, the
// saves, the story overlays between the chapters and the hyperspace jump to
// the next planet, with a client joining in the planet's third wave and one
// leaving in its seventh. Every frame every machine is compared.
#include "sweep/CampaignRun.h"

#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"

#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <string>
#include <utility>

namespace {

constexpr double PLANET_LIMIT = 900.0; // seconds of play before the run counts as stuck

bool planetZeroOver(GameController& gc)
{
    return gc.planet == 1 && gc.OvxBase::state == GameController::STATE_CHAPTER_START;
}

using PlanetInSequenceTest = CampaignRunWorld;

} // namespace

TEST_F(PlanetInSequenceTest, TheBotsPlayPlanetZeroToTheNextChapterInStep)
{
    SCOPED_TRACE(seedNote());
    std::cout << "planet 0: run seed " << sweepSeed() << ", " << seedNote() << std::endl;
    Log log;
    ASSERT_TRUE(playUntil(planetZeroOver, PLANET_LIMIT, log));
    std::set<std::pair<int, int>> everyWave;
    for (int wave = 0; wave < 10; ++wave)
        everyWave.insert({0, wave});
    EXPECT_EQ(log.fought, everyWave);
    for (int state : {GameController::STATE_RESULTS, GameController::STATE_PLANET_CLEARED,
                      GameController::STATE_HYPERSPACE, GameController::STATE_NEXT_CHAPTER})
        EXPECT_TRUE(log.states.count(state)) << "state " << state;
    EXPECT_TRUE(log.bOverlaySeen) << "the next chapter's story overlay";
    EXPECT_TRUE(log.bJoined && log.bLeft);
    EXPECT_EQ(first.link->state, PipeLink::CONNECTED);
    EXPECT_EQ(third.link->state, PipeLink::DROPPED);
    EXPECT_EQ(rootOf(first).countPlayers(), 1);
    EXPECT_GT(drawnHud.panelsCompared, log.frames) << "frames of a client's heads-up display compared";
    expectMissionsSavedAt(profile, 10, 1); // the first player's, alone again since the joiner left
    RecordProperty("frames", std::to_string(log.frames));
    RecordProperty("serverKills", std::to_string(help.kills));
    std::cout << "planet 0: " << log.frames << " frames, the server's kills " << help.kills << std::endl;
}
