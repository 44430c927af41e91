// Wave 9 on a server and clients, every frame compared: the astronaut alone
// (state 1), which only an empty play layer ends; the timeline from the fade
// to the fight with the music, the zoom and the boss on every machine; a boss
// killed early holding the wave open until the fight state; the ship's lines
// and the satellite tip in a local game, by a table of conditions; a client
// joining after the zoom; copies with bad states refused.
#include "waves/WaveClassWorld.h"

#include "engine/core/Packet.h"
#include "engine/present/OvxInput.h"
#include "game/app/GameConfiguration.h"
#include "game/bosses/chicks/BossSuperchickA.h"
#include "game/enemies/astronauts/Astronaut.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/flow/GameHud.h"
#include "game/flow/GameOptions.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/GameFaces.h"
#include "game/objects/effects/SpeechBubble.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/satellites/Dock.h"
#include "game/player/satellites/Satellite.h"
#include "game/waves/WaveScript.h"
#include "game/waves/bosses/WaveBossSuperchickA.h"
#include "game/waves/safebox/SatelliteFireHint.h"
#include "lang/Language.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using W = WaveBossSuperchickA;
constexpr int HINT_LINE = 3;

struct SuperchickWaveTest : WaveClassWorld<W, HintWorld> {
    SuperchickWaveTest() { satelliteButton = 2; }

    // The campaign to the astronaut's state, enemies holding fire.
    void toAstronaut()
    {
        runCampaign(9, GameController::STATE_WAVE_RUNNING, 10.0);
        ASSERT_EQ(gameState(server), GameController::STATE_WAVE_RUNNING);
        holdFire();
    }
    Astronaut* astronaut(NetRole& role)
    {
        const auto a = inLayer<Astronaut>(role, GameControllerFace::LAYER_PLAY);
        return a.size() == 1 ? a[0] : nullptr;
    }
    BossSuperchickA* boss(NetRole& role)
    {
        const auto b = inLayer<BossSuperchickA>(role, GameControllerFace::LAYER_PLAY);
        return b.size() == 1 ? b[0] : nullptr;
    }
    // The server moves the wave to `state` at once (every machine runs its
    // entry): the states before it are covered by the timeline test.
    void enter(int state)
    {
        onServer([&] { wave(server)->setState(state, 0.0); });
        frame();
    }
    std::wstring hintOn(NetRole& role) { return controllerOf(role).getHud()->lineTexts[HINT_LINE]; }
    PlayerInfo* player(NetRole& role)
    {
        return static_cast<PlayerInfo*>(static_cast<OvxBase*>(rootOf(role).getPlayerInfoList()->firstChild));
    }
    // A satellite dropped at the ship, stopped at its mount on every machine
    // until the mount takes it.
    void dockSatellite()
    {
        PlayerObject* ship = player(server)->getShip();
        ASSERT_NE(ship, nullptr);
        onServer([&] { Satellite::drop(0, ship->position); });
        for (int i = 0; i < 180 && !ship->hasSatellite() && !HasFailure(); ++i) {
            for (Satellite* sat : inLayer<Satellite>(server, GameControllerFace::LAYER_SATELLITE)) {
                float d2 = 0.0f;
                Dock* dock = ship->findDockFor(*sat, d2);
                onServer([&] { sat->setMotion(dock ? dock->position : ship->position, Vector3()); });
            }
            frame();
        }
        frame();
        ASSERT_TRUE(ship->hasSatellite());
    }
};

struct SuperchickSoloTest : SuperchickWaveTest {
    SuperchickSoloTest() { players = 1; }
};

} // namespace

TEST_F(SuperchickWaveTest, TheAstronautAloneUntilThePlayLayerIsEmpty)
{
    toAstronaut();
    for (NetRole* role : playing()) {
        EXPECT_EQ(waveState(*role), W::STATE_ASTRONAUT);
        ASSERT_NE(astronaut(*role), nullptr);
        EXPECT_EQ(controllerOf(*role).currentMusic, 6) << "the egg cannon's music from the start";
        EXPECT_TRUE(wave(*role)->bBoss);
    }
    // It dropped in from above the top edge to 120 (240 units at 200 a second).
    EXPECT_GT(astronaut(server)->position.y, 120.0f);
    for (int i = 0; i < 90; ++i)
        frame();
    EXPECT_LT(astronaut(server)->position.y, 240.0f * 0.8f + 1.0f) << "wandering the upper field";
    // Another object in the play layer holds the state after the astronaut
    // is gone.
    int other = 0;
    everywhere([&](GameController&) {
        WaveScript s;
        other = static_cast<int>(s.spawnEnemy<AnchorEnemy>()->objectUID);
    });
    killOnServer(astronaut(server));
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_EQ(waveState(server), W::STATE_ASTRONAUT);
    killOnServer(dynamic_cast<Enemy*>(server.lookupObject(other)));
    frame();
    frame();
    for (NetRole* role : playing()) {
        EXPECT_EQ(waveState(*role), W::STATE_FADE);
        EXPECT_EQ(controllerOf(*role).currentMusic, 0) << "faded";
    }
}

TEST_F(SuperchickWaveTest, TheTimelineToTheFightAndAnEarlyKillHoldsTheWaveOpenUntilIt)
{
    toAstronaut();
    killOnServer(astronaut(server));
    ASSERT_LT(until(W::STATE_FADE, 0.5), 0.1);
    struct Step {
        int state;
        double after; // seconds
    };
    for (const Step& step : {Step{W::STATE_QUIP, 3.0}, Step{W::STATE_CRY, 5.5}, Step{W::STATE_BOSS, 3.0}}) {
        SCOPED_TRACE(step.state);
        EXPECT_NEAR(until(step.state, step.after + 1.0), step.after, 2 * testFrameStep);
    }
    frame();
    for (NetRole* role : playing()) {
        EXPECT_FLOAT_EQ(controllerOf(*role).viewFactor, 2.0f) << "zoomed in the cry's state";
        EXPECT_FLOAT_EQ(wave(*role)->playfieldScale, 1.0f) << "the wave's own scale stays";
        ASSERT_NE(boss(*role), nullptr);
        EXPECT_EQ(boss(*role)->objectUID, boss(server)->objectUID);
    }
    // The boss dies a second after its arrival: the wave waits for the music.
    for (int i = 0; i < 60; ++i)
        frame();
    killOnServer(boss(server));
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(boss(server), nullptr);
    EXPECT_EQ(gameState(server), GameController::STATE_WAVE_RUNNING);
    EXPECT_EQ(waveState(server), W::STATE_BOSS);
    const double wait = until(W::STATE_FIGHT, 13.0);
    EXPECT_NEAR(wait, 12.5 - 1.0 - 10 * testFrameStep, 3 * testFrameStep);
    // (The music of the fight: the joining test, where the boss lives on;
    // here the wave ends in that frame and the ending fades it.)
    for (int i = 0; i < 3 && gameState(server) != GameController::STATE_WAVE_OVER; ++i)
        frame();
    for (NetRole* role : playing()) {
        EXPECT_EQ(waveState(*role), W::STATE_FIGHT);
        EXPECT_EQ(gameState(*role), GameController::STATE_WAVE_OVER) << "at once: nothing is left";
    }
}

TEST_F(SuperchickSoloTest, TheShipQuipsAndGulpsInALocalGame)
{
    toAstronaut();
    killOnServer(astronaut(server));
    until(W::STATE_QUIP, 4.0);
    frame();
    PlayerObject* ship = player(first)->getShip();
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(ship->speechBubble, nullptr);
    ship->speechBubble.reset();
    enter(W::STATE_BOSS);
    EXPECT_NE(ship->speechBubble, nullptr) << "Gulp!";
}

TEST_F(SuperchickWaveTest, NoLineAndNoTipInANetworkGame)
{
    toAstronaut();
    dockSatellite();
    for (int state : {W::STATE_QUIP, W::STATE_CRY, W::STATE_BOSS}) {
        enter(state);
        for (NetRole* role : playing()) {
            EXPECT_EQ(hintOn(*role), L"");
            for (BasicLink* p = rootOf(*role).getPlayerInfoList()->firstChild; p; p = p->next) {
                if (PlayerObject* ship = static_cast<PlayerInfo*>(static_cast<OvxBase*>(p))->getShip()) {
                    EXPECT_EQ(ship->speechBubble, nullptr);
                }
            }
        }
    }
}

// --- The satellite tip of the cry's state ---

namespace {

struct TipCase {
    const char* name;
    bool bHelp;
    bool bSatellite;
    bool bPointer;
    bool bShip;
    bool bTip;
};

const TipCase TIP_CASES[] = {
    {"AllConditions", true, true, true, true, true},
    {"HelpOff", false, true, true, true, false},
    {"NoSatellite", true, false, true, true, false},
    {"KeyboardMode", true, true, false, true, false},
    {"BetweenLives", true, true, true, false, false},
};

struct SuperchickTipTest : SuperchickSoloTest, ::testing::WithParamInterface<TipCase> {};

} // namespace

TEST_P(SuperchickTipTest, TheSatelliteTipNeedsEveryCondition)
{
    const TipCase& c = GetParam();
    toAstronaut();
    if (c.bSatellite)
        dockSatellite();
    config.bInGameHelp = c.bHelp;
    input->inputMode = c.bPointer ? OvxInput::INPUT_MOUSE : 0;
    if (!c.bShip) // what the wave sees between lives
        everywhere([](GameController&) {
            auto* root = dynamic_cast<MyRootObject*>(currentGameRoot());
            root->findSoloPlayerInfo()->ship.set(nullptr);
        });
    enter(W::STATE_CRY);
    std::wstring want;
    if (c.bTip) {
        want = language->getString(W::TEXT_SATELLITE_TIP);
        for (const std::wstring& v : {std::wstring(language->getString(551)), std::wstring(L"Ctrl")})
            if (const size_t at = want.find(L"%s"); at != std::wstring::npos)
                want.replace(at, 2, v);
    }
    for (NetRole* role : playing())
        EXPECT_EQ(hintOn(*role), want);
}

INSTANTIATE_TEST_SUITE_P(Waves, SuperchickTipTest, ::testing::ValuesIn(TIP_CASES),
                         [](const ::testing::TestParamInfo<TipCase>& param) { return param.param.name; });

TEST_F(SuperchickSoloTest, AClientJoiningAfterTheZoomGetsTheStateTheBossAndTheScale)
{
    toAstronaut();
    killOnServer(astronaut(server));
    until(W::STATE_BOSS, 12.0);
    for (int i = 0; i < 60; ++i)
        frame();
    join(second, 0x102, L"Bob");
    ASSERT_NE(wave(second), nullptr);
    EXPECT_EQ(waveState(second), W::STATE_BOSS);
    EXPECT_NEAR(wave(second)->timeInState, wave(server)->timeInState, 0.05);
    ASSERT_NE(boss(second), nullptr);
    EXPECT_FLOAT_EQ(controllerOf(second).viewFactor, 2.0f);
    EXPECT_FLOAT_EQ(wave(second)->playfieldScale, 1.0f);
    EXPECT_EQ(inLayer<Astronaut>(second, GameControllerFace::LAYER_PLAY).size(), 0u) << "no entry ran on the joiner";
    until(W::STATE_FIGHT, 12.5);
    frame();
    EXPECT_EQ(waveState(second), W::STATE_FIGHT);
    EXPECT_EQ(controllerOf(second).currentMusic, Wave::MUSIC_BOSS);
    EXPECT_EQ(gameState(second), GameController::STATE_WAVE_RUNNING) << "the boss lives";
}

TEST_F(SuperchickWaveTest, ACopyWithAStateOutsideItsSevenIsRefused)
{
    toAstronaut();
    W* w = wave(server);
    ASSERT_NE(w, nullptr);
    expectStateCopies(*w, {{0, 0.0, true}, {7, 2.5, true}, {8, 0.0, false}, {-1, 0.0, false}, {1 << 20, 0.0, false}});
}
