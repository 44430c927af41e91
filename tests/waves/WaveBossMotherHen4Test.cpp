// Wave 29 on a server and clients, every frame compared: the egg cannon's
// pass-by and the taunt at the formation call; the mother hen 9.5 s into
// the running wave whatever became of the cannon; the two banner lines and
// the zoom to scale 2 three seconds later; no end before the fight state
// even with nothing left; the whole fight to its end with every chip shot
// away before the yolk (three satellites everywhere); a client joining after
// the zoom; copies with bad states refused.
#include "waves/WaveClassWorld.h"

#include "engine/core/Packet.h"
#include "game/bosses/cannon/BossEggCannonA.h"
#include "game/bosses/motherhen/BossMotherHen4A.h"
#include "game/bosses/motherhen/BossMotherHen4Chips.h"
#include "game/bosses/motherhen/BossMotherHen4Structure.h"
#include "game/flow/GameHud.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/GameFaces.h"
#include "game/objects/effects/SpeechBubble.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/satellites/Satellite.h"
#include "game/waves/bosses/WaveBossMotherHen4.h"
#include "lang/Language.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using W = WaveBossMotherHen4;

// The helpers read the same wave on the server and on every playing client, so each check can
// compare a client's copy with the server's.
struct MotherHenWaveTest : WaveClassWorld<W> {
    // The campaign to the running wave (0.1 s after the formation call).
    void toRunning()
    {
        // Runs for at most 10 s of game time, then asserts that the server reached the running
        // state before the ships are parked.
        runCampaign(29, GameController::STATE_WAVE_RUNNING, 10.0);
        ASSERT_EQ(gameState(server), GameController::STATE_WAVE_RUNNING);
        parkShips();
    }
    template <class T>
    T* one(NetRole& role)
    {
        // The one object of class T in the play layer; zero or several give nullptr.
        const auto all = inLayer<T>(role, GameControllerFace::LAYER_PLAY);
        return all.size() == 1 ? all[0] : nullptr;
    }
    PlayerObject* soloShip(NetRole& role)
    {
        // The first entry in the player list; with players = 1 this is the only ship. An empty
        // list gives nullptr.
        auto* p = static_cast<PlayerInfo*>(static_cast<OvxBase*>(rootOf(role).getPlayerInfoList()->firstChild));
        return p ? p->getShip() : nullptr;
    }
    // No ship of a network game speaks.
    void expectSilentShips()
    {
        // Every ship on every playing role is checked, and none may have a speech bubble.
        for (NetRole* role : playing())
            for (BasicLink* p = rootOf(*role).getPlayerInfoList()->firstChild; p; p = p->next)
                if (PlayerObject* ship = static_cast<PlayerInfo*>(static_cast<OvxBase*>(p))->getShip()) {
                    EXPECT_EQ(ship->speechBubble, nullptr);
                }
    }
    int satellitesOn(NetRole& role)
    {
        // Counts only the objects of the satellite layer.
        return static_cast<int>(inLayer<Satellite>(role, GameControllerFace::LAYER_SATELLITE).size());
    }
};

struct MotherHenSoloTest : MotherHenWaveTest {
    // One player makes a local game, the case in which the ship speaks (see
    // TheShipTauntsTheCannonAndCallsAfterIt).
    MotherHenSoloTest() { players = 1; }
};

// Server code: the next live chip of the ship dies, or the yolk once no
// chip is left. False when there is no ship.
bool shootNextPiece(GameController& gc)
{
    // Only the first live mother hen in the play layer is used. Among its live children the first
    // chip dies and the call returns; only when no chip is left does the last live structure seen
    // die. A mother hen with neither gives false.
    OvxBase* play = gc.getLayer(GameControllerFace::LAYER_PLAY);
    for (BasicLink* c = play ? play->firstChild : nullptr; c; c = c->next) {
        auto* ship = dynamic_cast<BossMotherHen4A*>(static_cast<OvxBase*>(c));
        if (!ship || ship->bDead)
            continue;
        Enemy* yolk = nullptr;
        for (BasicLink* m = ship->firstChild; m; m = m->next) {
            auto* e = dynamic_cast<Enemy*>(static_cast<OvxBase*>(m));
            if (!e || e->bDead)
                continue;
            // A chip is killed before its siblings are looked at further, so each call removes at
            // most one piece and the yolk waits for the last chip.
            if (dynamic_cast<BossMotherHen4Chips*>(e)) {
                e->kill(nullptr);
                return true;
            }
            if (dynamic_cast<BossMotherHen4Structure*>(e))
                yolk = e;
        }
        if (yolk)
            yolk->kill(nullptr);
        return yolk != nullptr;
    }
    return false;
}

} // namespace

TEST_F(MotherHenWaveTest, TheCannonPassesTheMotherHenComesOnTimeAndNothingEndsTheWaveBeforeTheFight)
{
    toRunning();
    for (NetRole* role : playing()) {
        // Every playing role starts in wave state 0 and sees the cannon under the server's id.
        EXPECT_EQ(waveState(*role), 0);
        ASSERT_NE(one<BossEggCannonA>(*role), nullptr);
        EXPECT_EQ(one<BossEggCannonA>(*role)->objectUID, one<BossEggCannonA>(server)->objectUID);
        EXPECT_EQ(controllerOf(*role).currentMusic, 6) << "the egg cannon's music";
        EXPECT_FLOAT_EQ(controllerOf(*role).viewFactor, 3.0f);
        EXPECT_FLOAT_EQ(wave(*role)->scrollAngle, 0.0f);
        EXPECT_TRUE(wave(*role)->bBoss);
    }
    expectSilentShips();
    // The cannon gone early: nothing is left, yet the wave runs on.
    killOnServer(one<BossEggCannonA>(server));
    // The 30 frames that count as already spent in the running wave are added back, so the sum can
    // be compared with CANNON_TO_MOTHER_HEN within two frames.
    const double parked = 30 * testFrameStep;
    EXPECT_NEAR(until(W::STATE_MOTHER_HEN, 10.0) + parked, W::CANNON_TO_MOTHER_HEN, 2 * testFrameStep);
    frame();
    for (NetRole* role : playing()) {
        EXPECT_EQ(gameState(*role), GameController::STATE_WAVE_RUNNING);
        EXPECT_EQ(one<BossEggCannonA>(*role), nullptr);
        ASSERT_NE(one<BossMotherHen4A>(*role), nullptr);
        EXPECT_EQ(one<BossMotherHen4A>(*role)->objectUID, one<BossMotherHen4A>(server)->objectUID);
    }
    expectSilentShips();
    // The mother hen killed outright: the wave still waits for the fight state.
    onServer([&] {
        // Killing each structure child removes the mother hen within the next ten frames, yet the
        // game stays running.
        for (BasicLink* m = one<BossMotherHen4A>(server)->firstChild; m; m = m->next)
            if (auto* yolk = dynamic_cast<BossMotherHen4Structure*>(static_cast<OvxBase*>(m)))
                yolk->kill(nullptr);
    });
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(one<BossMotherHen4A>(server), nullptr);
    EXPECT_EQ(gameState(server), GameController::STATE_WAVE_RUNNING);
    // The fight state comes MOTHER_HEN_TO_REVEAL after the mother hen state. The 11 frames already
    // run (1 + 10) are subtracted.
    EXPECT_NEAR(until(W::STATE_FIGHT, 4.0), W::MOTHER_HEN_TO_REVEAL - 11 * testFrameStep, 2 * testFrameStep);
    // Up to three frames let the wave end on the server; the loop stops early once it does.
    for (int i = 0; i < 3 && gameState(server) != GameController::STATE_WAVE_OVER; ++i)
        frame();
    for (NetRole* role : playing()) {
        EXPECT_EQ(waveState(*role), W::STATE_FIGHT);
        EXPECT_EQ(gameState(*role), GameController::STATE_WAVE_OVER) << "over once nothing is left";
    }
}

TEST_F(MotherHenWaveTest, TheRevealShowsBothLinesAndTheViewClosesInToScaleTwo)
{
    toRunning();
    until(W::STATE_MOTHER_HEN, 10.0);
    until(W::STATE_REVEAL, 4.0);
    frame();
    // The two banner strings come from the language table by their ids; only the first is asserted
    // to be non-empty.
    const std::wstring lines[2] = {language->getString(1467), language->getString(1468)};
    ASSERT_FALSE(lines[0].empty());
    for (PipeClient* client : {&first, &second}) {
        GameHud* hud = controllerOf(*client).getHud();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->lineTexts[0], lines[0]);
        EXPECT_EQ(hud->lineTexts[1], lines[1]);
    }
    // After 70 frames the view factor has reached FIGHT_SCALE, while the wave's playfieldScale
    // stays at 3.
    for (int i = 0; i < 70; ++i) // the 1 s zoom
        frame();
    for (NetRole* role : playing()) {
        EXPECT_EQ(waveState(*role), W::STATE_FIGHT);
        EXPECT_FLOAT_EQ(controllerOf(*role).viewFactor, W::FIGHT_SCALE);
        EXPECT_FLOAT_EQ(wave(*role)->playfieldScale, 3.0f) << "the wave's own scale stays";
        EXPECT_FLOAT_EQ(wave(*role)->scrollAngle, 0.0f) << "still scrolling sideways";
    }
}

TEST_F(MotherHenSoloTest, TheShipTauntsTheCannonAndCallsAfterIt)
{
    runCampaign(29, GameController::STATE_WAVE_RUNNING, 10.0);
    PlayerObject* ship = soloShip(first);
    ASSERT_NE(ship, nullptr);
    EXPECT_NE(ship->speechBubble, nullptr) << "Hah! Prepare to die!";
    // Dropping the taunt's bubble means the next check sees only a bubble made when the mother hen
    // state begins.
    ship->speechBubble.reset();
    until(W::STATE_MOTHER_HEN, 10.0);
    frame();
    EXPECT_NE(ship->speechBubble, nullptr) << "Hey! Come back here!";
}

TEST_F(MotherHenWaveTest, TheWholeFightEveryChipBeforeTheYolkGivesThreeSatellites)
{
    // before is the server's satellite count on the first frame in the mother hen state or later;
    // -1 until then.
    int before = -1;
    bool bShipSeen = false;
    const double played = runCampaign(29, GameController::STATE_WAVE_OVER, 40.0, [&](GameController& gc) {
        shieldShips();
        if (gc.OvxBase::state != GameController::STATE_WAVE_RUNNING)
            return;
        auto* w = dynamic_cast<W*>(gc.currentWave.target);
        if (!w || w->OvxBase::state < W::STATE_MOTHER_HEN)
            return;
        if (before < 0)
            before = static_cast<int>(inLayer<Satellite>(server, GameControllerFace::LAYER_SATELLITE).size());
        // shootNextPiece is called before the ||, so it still runs on every frame after bShipSeen
        // becomes true.
        bShipSeen = shootNextPiece(gc) || bShipSeen;
    });
    ASSERT_TRUE(bShipSeen);
    // A run shorter than its 40 s limit shows that the wave reached STATE_WAVE_OVER by itself.
    EXPECT_LT(played, 40.0);
    for (NetRole* role : playing()) {
        EXPECT_EQ(gameState(*role), GameController::STATE_WAVE_OVER) << "the roles end together";
        EXPECT_EQ(waveState(*role), W::STATE_FIGHT);
        // Every role ends with exactly three satellites more than the server had at the mother hen
        // state.
        EXPECT_EQ(satellitesOn(*role), before + 3);
    }
}

TEST_F(MotherHenSoloTest, AClientJoiningAfterTheRevealGetsTheStateTheBossAndTheScale)
{
    toRunning();
    until(W::STATE_FIGHT, 14.0);
    for (int i = 0; i < 90; ++i)
        frame();
    // The second client joins 90 frames into the fight; its wave must arrive in STATE_FIGHT with
    // timeInState within 0.05 s of the server's.
    join(second, 0x102, L"Bob");
    ASSERT_NE(wave(second), nullptr);
    EXPECT_EQ(waveState(second), W::STATE_FIGHT);
    EXPECT_NEAR(wave(second)->timeInState, wave(server)->timeInState, 0.05);
    ASSERT_NE(one<BossMotherHen4A>(second), nullptr);
    EXPECT_EQ(one<BossMotherHen4A>(second)->objectUID, one<BossMotherHen4A>(server)->objectUID);
    // After 30 frames the joiner's view factor is FIGHT_SCALE, though its wave reports a playfield
    // scale of 3.
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_FLOAT_EQ(controllerOf(second).viewFactor, W::FIGHT_SCALE) << "not the wave's own 3";
    EXPECT_FLOAT_EQ(wave(second)->playfieldScale, 3.0f);
    EXPECT_EQ(gameState(second), GameController::STATE_WAVE_RUNNING);
}

TEST_F(MotherHenWaveTest, ACopyWithAStateOutsideItsThreeIsRefused)
{
    toRunning();
    W* w = wave(server);
    ASSERT_NE(w, nullptr);
    // Each entry gives a state, a time and whether a copy with that state is accepted: 0 and 3 are
    // taken, while 4, -1 and 1 << 20 are refused.
    expectStateCopies(*w, {{0, 0.0, true}, {3, 2.5, true}, {4, 0.0, false}, {-1, 0.0, false}, {1 << 20, 0.0, false}});
}
