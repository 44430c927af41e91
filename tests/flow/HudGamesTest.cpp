// Games that take each client's heads-up display where the others do not:
// ships fired until they overheat, a second view in a boss wave, a player
// who leaves a network game. Players play through their machines' controls
// (BotPlayer), and every frame each client's display is compared with the
// server's game (DrawnHud, the session's own check).
#include "engine/core/RuntimeClass.h"
#include "engine/net/NetRole.h"
#include "game/flow/GameController.h"
#include "game/flow/GameHud.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/Wave.h"
#include "game/objects/Enemy.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "support/BotPlayer.h"
#include "support/GameSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

// A boss's stand-in: one enemy that stands above the ships with one shape
// to be shot at.
class HudTarget : public Enemy {
    OVX_DECLARE_CLASS();

public:
    static constexpr float RADIUS = 30.0f;
    void local_init() override
    {
        Enemy::local_init();
        position = Vector3(0.0f, 150.0f, 0.0f);
        update();
        addShape({0.0f, 0.0f, 0.0f}, RADIUS);
        update();
    }
};
OVX_DEFINE_NETWORKED_CLASS(HudTarget, Enemy)

// Wave 19's class (WaveBossCrabA's id): a boss wave of one target, made on
// every machine alike.
class HudBossWave : public Wave {
    OVX_DECLARE_CLASS();

public:
    static constexpr int HEALTH = 6000;
    void start() override
    {
        bBoss = true;
        Wave::start();
    }
    void local_createWave() override
    {
        GameControllerFace* gc = currentGameController();
        OvxBase* play = gc ? gc->getLayer(GameControllerFace::LAYER_PLAY) : nullptr;
        if (!play)
            return;
        auto* target = new HudTarget;
        THEROLE->registerObject(target, 0);
        target->init();
        target->setHealth(HEALTH, -1);
        target->netPostReplicateAll();
        target->netPostSpawnAll();
        play->netAddChild(target);
    }
};
OVX_DEFINE_NETWORKED_CLASS_RAW_ID(HudBossWave, Wave, 0xb4b0fbe3u)

namespace {

constexpr int BOSS_WAVE = 19;

struct HudGamesTest : GameSessionFixture {
    PipeClient third;
    std::vector<PipeClient*> playing{&first, &second, &third};
    std::unique_ptr<BotPlayer> bots[3];
    // A two-view game (type 1, the second client the second view) instead
    // of a network game (types 2 and 3, with the scoreboard).
    bool bTwoViews = false;

    void SetUp() override
    {
        for (uint32_t i = 0; i < 3; ++i)
            bots[i] = std::make_unique<BotPlayer>(0xB07 + i);
        if (bTwoViews) {
            server.gameType = first.gameType = second.gameType = 1;
            second.bSecondPlayer = true;
        } else {
            server.gameType = MyRootObject::GAME_NETWORK_SERVER;
            first.gameType = second.gameType = third.gameType = MyRootObject::GAME_NETWORK_CLIENT;
        }
        GameSessionFixture::SetUp();
        bSessionsMustLast = true;
        join(first, 0x101, L"Ann");
        join(second, 0x102, L"Bob");
    }
    void TearDown() override
    {
        engine.pOvxInput = nullptr;
        GameSessionFixture::TearDown();
    }
    // Each joined client's bot plays on its own machine, before its turn.
    void beforeTurn(NetRole& role) override
    {
        engine.pOvxInput = nullptr;
        for (int i = 0; i < 3; ++i)
            if (&role == playing[i] && playing[i]->link && playing[i]->link->state == PipeLink::CONNECTED)
                bots[i]->play(role, testFrameStep);
    }
    void joinThird()
    {
        clients.push_back(&third);
        join(third, 0x103, L"Cy");
    }
    GameHud& hudOf(NetRole& role) { return *controllerOf(role).getHud(); }
    PlayerInfo* serverPlayer(uint32_t host)
    {
        NetRole::Scope scope(&server);
        return rootOf(server).findPlayerInfoByOwner(host);
    }
};

struct TwoViewGamesTest : HudGamesTest {
    TwoViewGamesTest() { bTwoViews = true; }
};

} // namespace

TEST_F(HudGamesTest, ShipsFiredUntilTheyOverheatShowTheGreyGaugeWhileTheServersShipIsOverheated)
{
    // The bots hold fire from the warp-in on: each ship spends its gauge
    // faster than it refills and overheats some 8 s later, stands cold until
    // the gauge is full, and fires again.
    PipeClient* const pair[2] = {&first, &second};
    int greyFrames[2] = {}, cooledAfterGrey[2] = {};
    bool bWasGrey[2] = {};
    const int before = drawnHud.panelsCompared;
    const int count = static_cast<int>(std::ceil(16.0 / testFrameStep));
    for (int f = 0; f < count && !HasFailure(); ++f) {
        frame();
        for (int i = 0; i < 2; ++i) {
            // What the display drew this frame, as the session compared it.
            const bool bGrey = hudOf(*pair[i]).shown.bHeatGrey;
            greyFrames[i] += bGrey;
            cooledAfterGrey[i] += bWasGrey[i] && !bGrey;
            bWasGrey[i] = bGrey;
        }
    }
    EXPECT_EQ(drawnHud.panelsCompared - before, 2 * count) << "both displays compared every frame";
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(clientName(*pair[i]));
        // 2.9 s cold each time (the gauge refills at 0.35 a second).
        EXPECT_GT(greyFrames[i], static_cast<int>(2.5 / testFrameStep)) << "overheated";
        EXPECT_GE(cooledAfterGrey[i], 1) << "and cool again";
        EXPECT_GE(hudOf(*pair[i]).beeps, 1) << "the warning before it";
    }
}

TEST_F(TwoViewGamesTest, TheSecondViewDrawsNoProgressBarWhereTheFirstShowsTheBossWaves)
{
    onServer([&] {
        controllerOf(server).setWave(BOSS_WAVE);
        controllerOf(server).setState(GameController::STATE_WAVE_CREATION, 0.0);
    });
    GameController& gc = controllerOf(server);
    int shownFrames = 0, progressedFrames = 0;
    const int before = drawnHud.panelsCompared;
    int framesRun = 0;
    for (double t = 0.0; t < 30.0 && !HasFailure(); t += testFrameStep) {
        frame();
        ++framesRun;
        const GameHud::Shown& firstView = hudOf(first).shown;
        const GameHud::Shown& secondView = hudOf(second).shown;
        EXPECT_EQ(firstView.bProgress, gc.isProgressShown()) << "frame " << framesRun;
        EXPECT_FALSE(secondView.bProgress) << "frame " << framesRun;
        shownFrames += firstView.bProgress;
        progressedFrames += firstView.bProgress && firstView.progress > 0.0f;
        if (gc.OvxBase::state == GameController::STATE_WAVE_OVER)
            break;
    }
    EXPECT_TRUE(controllerOf(second).bBossWave);
    EXPECT_EQ(drawnHud.panelsCompared - before, 2 * framesRun) << "both views compared every frame";
    EXPECT_GT(shownFrames, static_cast<int>(1.0 / testFrameStep)) << "the boss wave ran with its bar";
    EXPECT_GT(progressedFrames, 0) << "and the target was hit";
    EXPECT_EQ(hudOf(second).side, 1) << "the second view's panels on the right";
}

TEST_F(HudGamesTest, APlayerWhoLeavesHasNoRowOnTheOthersScoreboards)
{
    joinThird();
    frames(30);
    ASSERT_EQ(hudOf(third).shown.rows.size(), 3u);
    leave(second);
    const int before = drawnHud.panelsCompared;
    const int count = static_cast<int>(std::ceil(4.0 / testFrameStep));
    for (int f = 0; f < count && !HasFailure(); ++f) {
        frame();
        for (PipeClient* client : {&first, &third}) {
            const GameHud::Shown& shown = hudOf(*client).shown;
            ASSERT_EQ(shown.rows.size(), 2u) << "frame " << f << ", " << clientName(*client);
            EXPECT_EQ(shown.rows[0].name, L"Ann");
            EXPECT_EQ(shown.rows[1].name, L"Cy");
        }
    }
    EXPECT_EQ(drawnHud.panelsCompared - before, 2 * count) << "the two who stayed, every frame";
    EXPECT_EQ(rootOf(first).countPlayers(), 2);
}
