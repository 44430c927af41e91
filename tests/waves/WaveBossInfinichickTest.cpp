// Wave 39 on a server and two clients, every frame compared: the twins
// numbered 0 and 1 and the fence between them, in that order, on a field of
// scale 2 with the boss flag and the fight's music; the fence's first
// switch-on five seconds after the formation; the wave over once both twins
// are dead (the fence dies with them).
#include "waves/WaveWorld.h"

#include "game/bosses/chicks/BossInfinichickA.h"
#include "game/enemies/fences/Fence.h"
#include "game/flow/Wave.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct InfinichickWaveTest : WaveWorld {
    std::vector<BossInfinichickA*> twins(NetRole& role)
    {
        return inLayer<BossInfinichickA>(role, GameControllerFace::LAYER_PLAY);
    }
    std::vector<Fence*> fences(NetRole& role) { return inLayer<Fence>(role, GameControllerFace::LAYER_PLAY); }
    int gameState(NetRole& role) { return controllerOf(role).OvxBase::state; }
};

} // namespace

TEST_F(InfinichickWaveTest, TwinZeroTwinOneThenTheFenceBetweenThemOnAFieldOfScaleTwo)
{
    const WaveCensus made = census(39);
    ASSERT_FALSE(HasFailure());
    // The three in creation order, each after the other's parts.
    std::vector<std::wstring> order;
    for (const CensusEntry& e : made.created)
        if (e.className == BossInfinichickA::classRecord.name || e.className == Fence::classRecord.name)
            order.push_back(e.className);
    EXPECT_EQ(order, (std::vector<std::wstring>{BossInfinichickA::classRecord.name, BossInfinichickA::classRecord.name,
                                                Fence::classRecord.name}));
    for (NetRole* role : roles) {
        const auto t = twins(*role);
        ASSERT_EQ(t.size(), 2u);
        EXPECT_EQ(t[0]->chickIndex, 0);
        EXPECT_EQ(t[1]->chickIndex, 1);
        const auto f = fences(*role);
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(f[0]->endpointA.target, t[0]);
        EXPECT_EQ(f[0]->endpointB.target, t[1]);
        EXPECT_FLOAT_EQ(f[0]->margin, 60.0f);
        Wave* w = waveOf(*role);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->bBoss);
        EXPECT_FLOAT_EQ(w->playfieldScale, 2.0f);
        EXPECT_EQ(w->titleText, 1469);
        EXPECT_FALSE(w->bCleanSweepOffered);
        EXPECT_EQ(controllerOf(*role).currentMusic, Wave::MUSIC_BOSS);
    }
}

TEST_F(InfinichickWaveTest, TheFenceSwitchesOnFiveSecondsInAndTheWaveEndsWithBothTwins)
{
    runCampaign(39, GameController::STATE_WAVE_RUNNING, 10.0);
    ASSERT_EQ(gameState(server), GameController::STATE_WAVE_RUNNING);
    holdFire();
    // Seconds since the formation call: the controller's 0.1 s to the
    // running state, then holdFire's frame.
    double firstOn = -1.0;
    for (double t = 0.1 + 2 * testFrameStep; t < 5.5 && firstOn < 0.0 && !HasFailure(); t += testFrameStep) {
        frame();
        const auto f = fences(server);
        ASSERT_EQ(f.size(), 1u);
        if (f[0]->state == Fence::STATE_ON)
            firstOn = t;
    }
    EXPECT_NEAR(firstOn, 5.0, 2.5 * testFrameStep);
    for (BossInfinichickA* twin : twins(server)) {
        killOnServer(twin);
        frame();
    }
    for (int i = 0; i < 10 && gameState(server) != GameController::STATE_WAVE_OVER; ++i)
        frame();
    for (NetRole* role : roles) {
        EXPECT_TRUE(fences(*role).empty()) << "it died with its ends";
        EXPECT_EQ(gameState(*role), GameController::STATE_WAVE_OVER);
    }
}
