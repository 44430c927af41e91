// The whole campaign in one session, from the opening to the victory: the
// planet-in-sequence run of the sweep suite (tests/sweep/CampaignRun.h)
// played on through all twelve planets, every frame of every machine
// compared. Too long for the test command: it prints each planet's frames
// and the processor seconds it took, and fails at the first difference
// (PV7_SWEEP_SEED sets the run's seed, as in the sweep).
#include "sweep/CampaignRun.h"

#include "game/flow/GameController.h"

#include <gtest/gtest.h>

#include <ctime>
#include <iostream>

namespace {

constexpr int PLANETS = 12;
constexpr double PLANET_LIMIT = 1800.0; // seconds of play before a planet counts as stuck

double processorSeconds()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

struct CampaignInSequence : CampaignRunWorld {
    CampaignInSequence() { salt = 0xC4A9A1; }
};

} // namespace

TEST_F(CampaignInSequence, TheBotsPlayEveryPlanetToTheVictoryInStep)
{
    SCOPED_TRACE(seedNote());
    std::cout << "campaign: run seed " << sweepSeed() << ", " << seedNote() << std::endl;
    const double start = processorSeconds();
    Log log;
    for (int planet = 0; planet < PLANETS; ++planet) {
        const double before = processorSeconds();
        const int frames = log.frames;
        const bool bLast = planet == PLANETS - 1;
        const bool bOver = playUntil(
            [&](GameController& gc) {
                return bLast ? gc.OvxBase::state == GameController::STATE_CAMPAIGN_WON
                             : gc.planet == planet + 1 && gc.OvxBase::state == GameController::STATE_CHAPTER_START;
            },
            PLANET_LIMIT, log);
        std::cout << "planet " << planet << ": " << log.frames - frames << " frames, "
                  << processorSeconds() - before << " s of processor time" << std::endl;
        ASSERT_TRUE(bOver) << "planet " << planet;
    }
    EXPECT_EQ(static_cast<int>(log.fought.size()), PLANETS * 10) << "every wave fought";
    EXPECT_EQ(first.link->state, PipeLink::CONNECTED);
    std::cout << "campaign: " << log.frames << " frames, " << processorSeconds() - start
              << " s of processor time, the server's kills " << help.kills << std::endl;
}
