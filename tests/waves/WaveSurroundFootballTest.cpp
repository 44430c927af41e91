// Waves 55 and 111 on a server and two clients: the balls' pass lists and
// the chickens' frames, the first pass and a dead chicken skipped, a shot
// target popping its ball while the other plays on, and wave 55 played whole
// for the clean sweep, every frame compared.
#include "waves/WaveWorld.h"

#include "engine/core/ObjectRefHolder.h"
#include "game/enemies/barriers/Barrier.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/hazards/Football.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/Wave.h"
#include "game/objects/Enemy.h"
#include "game/player/PlayerInfo.h"
#include "game/waves/surround/WaveSurroundFootball.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

struct WaveSurroundFootballTest : WaveWorld {
    double sinceScript = 0.0;
    std::vector<Chicken*> chickens;
    std::vector<Football*> balls;

    // The chickens glide in from beyond the corners and ride a ring 0.9 of
    // the half sizes across; the balls rest below their chickens and fly
    // across the middle. The ships wait at the top edge, between the ring
    // and the edge.
    void SetUp() override
    {
        WaveWorld::SetUp();
        parkShips(200.0f, 235.0f);
    }
    void holdAllFire()
    {
        everywhere([](GameController& gc) {
            for (BasicLink* c = gc.getLayer(GameControllerFace::LAYER_PLAY)->firstChild; c; c = c->next)
                if (auto* e = dynamic_cast<Enemy*>(static_cast<OvxBase*>(c)))
                    e->attackIntervalMin = e->attackIntervalMax = 0.0;
        });
    }
    void build(int wave)
    {
        census(wave);
        sinceScript = testFrameStep;
        holdAllFire();
        sinceScript += testFrameStep;
        chickens = inLayer<Chicken>(server, GameControllerFace::LAYER_PLAY);
        balls = inLayer<Football>(server, GameControllerFace::LAYER_PLAY);
    }
    void until(double t)
    {
        while (sinceScript + 1e-9 < t && !HasFailure()) {
            frame();
            sinceScript += testFrameStep;
        }
    }
    int indexOf(const OvxBase* chicken) const
    {
        for (size_t k = 0; k < chickens.size(); ++k)
            if (chickens[k] == chicken)
                return static_cast<int>(k);
        return -1;
    }
    std::vector<int> passList(const Football& ball) const
    {
        std::vector<int> out;
        for (BasicLink* c = ball.targets.firstChild; c; c = c->next)
            out.push_back(indexOf(static_cast<ObjectRefHolder*>(static_cast<OvxBase*>(c))->ref.target));
        return out;
    }
    int stateOf(NetRole& role) { return controllerOf(role).OvxBase::state; }
};

} // namespace

TEST_F(WaveSurroundFootballTest, TheBallsPassListsAcrossTheRingAndOneOnEachTime)
{
    build(111);
    ASSERT_EQ(chickens.size(), 32u);
    ASSERT_EQ(balls.size(), 2u);
    const std::vector<int> first = {0,  16, 1,  17, 2,  18, 3,  19, 4,  20, 5,  21, 6,  22, 7,  23,
                                    8,  24, 9,  25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31};
    // Chicken 8 first and last, chicken 0 never.
    const std::vector<int> second = {8,  24, 9,  25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31,
                                     16, 1,  17, 2,  18, 3,  19, 4,  20, 5,  21, 6,  22, 7,  23, 8};
    EXPECT_EQ(passList(*balls[0]), first);
    EXPECT_EQ(passList(*balls[1]), second);
    for (int pass = 0; pass < 32; ++pass) {
        EXPECT_EQ(WaveSurroundFootball::passTarget(0, pass), first[static_cast<size_t>(pass)]);
        EXPECT_EQ(WaveSurroundFootball::passTarget(8, pass), second[static_cast<size_t>(pass)]);
    }
}

TEST_F(WaveSurroundFootballTest, ChickenFramesRunRoundTheSheetOrInFourBands)
{
    build(55);
    ASSERT_EQ(chickens.size(), 32u);
    EXPECT_EQ(balls.size(), 1u);
    EXPECT_EQ(chickens[1]->skinFrame, 1);
    EXPECT_EQ(chickens[2]->skinFrame, 3);
    EXPECT_EQ(chickens[31]->skinFrame, 46);
    for (Chicken* c : chickens)
        EXPECT_EQ(c->lookMode, Chicken::LOOK_AT_PLAYER);
    EXPECT_EQ(inLayer<Barrier>(server, GameControllerFace::LAYER_PLAY).size(), 16u);
}

TEST_F(WaveSurroundFootballTest, WaveElevenElevenColoursItsChickensInFourBands)
{
    build(111);
    ASSERT_EQ(chickens.size(), 32u);
    for (int k = 0; k < 32; ++k)
        EXPECT_EQ(chickens[static_cast<size_t>(k)]->skinFrame, 6 * (k / 8) + 3) << "chicken " << k;
}

TEST_F(WaveSurroundFootballTest, TheFirstPassAfterTwoSecondsSkipsADeadChicken)
{
    build(55);
    ASSERT_EQ(balls.size(), 1u);
    Football* ball = balls[0];
    EXPECT_EQ(ball->currentTarget(), chickens[0]);
    until(1.0);
    killOnServer(chickens[16]);
    double kickedAt = -1.0;
    while (sinceScript < 3.0 && kickedAt < 0.0) {
        until(sinceScript + testFrameStep);
        if (ball->OvxBase::state == Football::STATE_KICK)
            kickedAt = sinceScript;
    }
    EXPECT_GE(kickedAt, 2.0 - testFrameStep);
    EXPECT_LT(kickedAt, 2.0 + 3 * testFrameStep);
    EXPECT_EQ(ball->currentTarget(), chickens[1]) << "chicken 16 is dropped: straight on to chicken 1";
}

TEST_F(WaveSurroundFootballTest, ShootingTheChickenABallFliesToPopsThatBallOnly)
{
    build(111);
    ASSERT_EQ(balls.size(), 2u);
    const int ball0 = balls[0]->objectUID, ball1 = balls[1]->objectUID;
    until(2.5);
    ASSERT_EQ(balls[0]->currentTarget(), chickens[16]);
    ASSERT_EQ(balls[1]->currentTarget(), chickens[24]);
    killOnServer(chickens[16]);
    until(3.0);
    for (NetRole* role : roles) {
        EXPECT_EQ(role->lookupObject(ball0), nullptr) << "popped";
        EXPECT_NE(role->lookupObject(ball1), nullptr) << "plays on";
    }
    until(6.0);
    EXPECT_EQ(balls[1]->currentTarget(), chickens[9]);
}

namespace {

struct SweepCase {
    const char* what;
    int barriersSpared;
    bool bBonus;
};

struct WaveSurroundFootballSweepTest : WaveSurroundFootballTest, ::testing::WithParamInterface<SweepCase> {};

} // namespace

TEST_P(WaveSurroundFootballSweepTest, PlayedWholeTheCleanSweepPaysOnlyWhenEveryChickenAndBarrierDied)
{
    const SweepCase c = GetParam();
    runCampaign(55, GameController::STATE_WAVE_RUNNING, 10.0);
    ASSERT_EQ(stateOf(server), GameController::STATE_WAVE_RUNNING);
    holdAllFire();
    // The barriers first (but those spared), then the chickens the ball is
    // not at, one by one; the ball pops once its chicken dies.
    auto* player = static_cast<PlayerInfo*>(static_cast<OvxBase*>(rootOf(server).getPlayerInfoList()->firstChild));
    ASSERT_NE(player, nullptr);
    std::map<NetRole*, int> endedAt;
    int32_t scoreBefore = 0, scoreAfter = 0;
    for (int guard = 0; guard < 60 * 40 && !endedAt.count(&server) && !HasFailure(); ++guard) {
        // A chicken killed while it glides in past a ship ends a few units
        // apart on the clients (left open: see the report): the kills start
        // once the rings have formed.
        if (guard >= 60 * 5 && guard % 5 == 0) {
            const auto barriers = inLayer<Barrier>(server, GameControllerFace::LAYER_PLAY);
            Enemy* next = nullptr;
            if (static_cast<int>(barriers.size()) > c.barriersSpared) {
                next = barriers.front();
            } else {
                for (Chicken* ch : inLayer<Chicken>(server, GameControllerFace::LAYER_PLAY))
                    if (ch->health > 0) {
                        next = ch;
                        break;
                    }
            }
            if (next && next->health > 0)
                killOnServer(next);
        }
        scoreBefore = player->score;
        frame();
        scoreAfter = player->score;
        for (NetRole* role : roles)
            if (!endedAt.count(role) && stateOf(*role) == GameController::STATE_WAVE_OVER)
                endedAt[role] = frameNumber;
    }
    ASSERT_TRUE(endedAt.count(&server)) << "the wave did not end";
    for (NetRole* role : roles)
        EXPECT_EQ(endedAt[role], endedAt[&server]) << "the wave ends in the same frame everywhere";
    if (c.bBonus)
        EXPECT_GT(scoreAfter, scoreBefore) << "the clean sweep paid in the wave's last frame";
    else
        EXPECT_EQ(scoreAfter, scoreBefore);
}

INSTANTIATE_TEST_SUITE_P(Sweeps, WaveSurroundFootballSweepTest,
                         ::testing::Values(SweepCase{"AllKilled", 0, true}, SweepCase{"OneBarrierStanding", 1, false}),
                         [](const ::testing::TestParamInfo<SweepCase>& param) { return std::string(param.param.what); });
