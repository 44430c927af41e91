// Waves 10, 25, 40, 50, 80, 100 and 110 flown in the campaign from their
// start to their end on a server and two clients, every frame compared,
// while the server shoots the first target in play every few frames - many
// during their entries, wave 80's replacements wherever their column is.
// The wave ends in one frame everywhere once the last enemy that counts is
// gone, its layers are cleared, and the clean sweep of waves 50 and 110 is
// paid only when nothing was left to vanish.
#include "waves/ClassicBlocks.h"

#include "game/flow/Wave.h"

#include <gtest/gtest.h>

#include <string>

using namespace classic_blocks;

namespace {

struct PlayedCase {
    int wave;
    int gap;          // frames between kills
    bool bBarriers;   // wave 110: shoot the barriers too (else they vanish)
    int kills;        // every enemy that must be shot for the wave to end
    bool bSweepPaid;  // the clean-sweep bonus is paid
    bool bScored;     // a bonus (the sweep or a group's kills in order) reached the players
};

const PlayedCase CASES[] = {
    // The wobble's group never empties: no bonus.
    {10, 2, false, 24, false, false},
    {100, 2, false, 24, false, false},
    // A shot gunner lets a chick bail out; the chain's group is shot in order.
    {25, 2, false, 48 + 6, false, true},
    // Every release group of four is shot in order: "Pecking order".
    {40, 2, false, 64, false, true},
    {50, 2, false, 32, true, true},
    {110, 2, true, 32, true, true},
    {110, 2, false, 16, false, false},
    // The slot queues pay no sequence bonus.
    {80, 1, false, 72, false, false},
};

struct WaveClassicBlocksPlayedTest : WaveWorld, ::testing::WithParamInterface<PlayedCase> {};

} // namespace

TEST_P(WaveClassicBlocksPlayedTest, EveryFrameAgreesUntilTheWaveEndsInOneFrameEverywhere)
{
    const PlayedCase& c = GetParam();
    int killed = 0, running = 0;
    double lastKillAt = 0.0, now = 0.0;
    int64_t scoreBeforeEnd = 0;
    const double played = runCampaign(c.wave, GameController::STATE_WAVE_OVER, 120.0, [&](GameController& gc) {
        keepShipsAlive(*this, gc);
        now += testFrameStep;
        scoreBeforeEnd = scoreOf(*this);
        if (gc.OvxBase::state != GameController::STATE_WAVE_RUNNING || running++ % c.gap != 0)
            return;
        if (Enemy* e = firstTarget(*gc.getLayer(GameControllerFace::LAYER_PLAY), c.bBarriers)) {
            e->kill(nullptr);
            ++killed;
            lastKillAt = now;
        }
    });
    ASSERT_FALSE(HasFailure());
    ASSERT_LT(played, 120.0) << "the wave did not end";
    EXPECT_EQ(killed, c.kills);
    for (NetRole* role : roles) {
        GameController& gc = controllerOf(*role);
        EXPECT_EQ(gc.OvxBase::state, GameController::STATE_WAVE_OVER) << "the wave ends in the same frame everywhere";
        EXPECT_EQ(gc.getLayer(GameControllerFace::LAYER_PLAY)->firstChild, nullptr);
        EXPECT_EQ(gc.getLayer(GameControllerFace::LAYER_WAVE)->firstChild, nullptr);
    }
    const Wave* w = waveOf(server);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->bCleanSweepOffered, c.wave == 50 || c.wave == 110);
    if (c.wave == 110 && !c.bBarriers) {
        EXPECT_GE(played - lastKillAt, 2.0) << "the barriers outlive the last shooter by 2 s";
    }
    if (w->bCleanSweepOffered) {
        EXPECT_EQ(w->bCleanSweepLost, !c.bSweepPaid);
        EXPECT_EQ(scoreOf(*this) > scoreBeforeEnd, c.bSweepPaid) << "the sweep is paid as the wave ends";
    }
    // Kills of no player score nothing: only a bonus moves the score.
    EXPECT_EQ(scoreOf(*this) > 0, c.bScored);
}

INSTANTIATE_TEST_SUITE_P(Waves, WaveClassicBlocksPlayedTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<PlayedCase>& param) {
                             return "Wave" + std::to_string(param.param.wave) +
                                    (param.param.wave == 110 ? (param.param.bBarriers ? "BarriersShot" : "BarriersVanish")
                                                             : "");
                         });
