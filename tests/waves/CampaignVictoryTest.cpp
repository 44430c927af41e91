// The last wave won: wave 119 played on a server and two clients, every
// frame compared, until the egg cannon dies; then the campaign is won
// (state 15), the ending plays (16) and the mission ends (18) with the game
// over as its quit reason, on every machine.
#include "waves/WaveWorld.h"
#include "waves/WaveKiller.h"

#include "engine/net/NetRole.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/OverlayStack.h"
#include "game/flow/Wave.h"

#include <gtest/gtest.h>

#include "game/bosses/cannon/BossEggCannonB.h"
#include <map>
#include <vector>

TEST_F(WaveWorld, TheCannonsDeathAtWaveOneHundredNineteenWinsTheCampaign)
{
    // A second into the fight the cannon dies; then whatever it left in
    // play is killed too.
    WaveKiller killer;
    int runningFrames = 0;
    bool bCannonKilled = false;
    runCampaign(119, GameController::STATE_WAVE_OVER, 60.0, [&](GameController& gc) {
        shieldShips();
        if (gc.OvxBase::state != GameController::STATE_WAVE_RUNNING)
            return;
        if (++runningFrames < 60)
            return;
        if (!bCannonKilled) {
            const auto cannons = inLayer<BossEggCannonB>(server, GameControllerFace::LAYER_PLAY);
            ASSERT_EQ(cannons.size(), 1u);
            killOnServer(cannons.front());
            bCannonKilled = true;
            return;
        }
        killer(gc);
    });
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(bCannonKilled);
    ASSERT_EQ(controllerOf(server).OvxBase::state, GameController::STATE_WAVE_OVER);

    // The pick-ups left falling go: the ending's overlay stops the play a
    // frame apart on the server and the clients in this harness, which
    // would show as a falling pick-up's one-frame lag.
    everywhere([](GameController& gc) {
        if (OvxBase* world = gc.getLayer(GameControllerFace::LAYER_WORLD))
            world->deleteChildren();
    });
    // The results and the ending: about half a minute of game time.
    std::map<NetRole*, std::vector<int>> states;
    for (int i = 0; i < 60 * 60 && !HasFailure(); ++i) {
        onServer([&] { shieldShips(); });
        frame();
        for (NetRole* role : roles) {
            const int s = controllerOf(*role).OvxBase::state;
            if (states[role].empty() || states[role].back() != s)
                states[role].push_back(s);
        }
        if (controllerOf(server).OvxBase::state == GameController::STATE_END)
            break;
    }
    frame();
    const std::vector<int> expected{GameController::STATE_WAVE_OVER, GameController::STATE_RESULTS,
                                    GameController::STATE_CAMPAIGN_WON, GameController::STATE_ENDING,
                                    GameController::STATE_END};
    for (NetRole* role : roles) {
        SCOPED_TRACE(role == &server ? "server" : "client");
        EXPECT_EQ(states[role], expected);
        EXPECT_EQ(role->quitReason, NetRole::QUIT_GAMEOVER);
    }
}
