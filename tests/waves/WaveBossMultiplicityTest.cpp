// Wave 109 on a server and two clients, every frame compared: the splitting
// group in the play layer with the super chick B as its only member, on a
// field of scale 2; the boss splits down to the last of 128 chicks, the wave
// ends with the 175th kill and not before, and at its clearing the ship of a
// local game of one player sighs (the clearing runs everywhere, the bubble
// shows on the client).
#include "waves/WaveWorld.h"
#include "waves/WaveKiller.h"

#include "game/bosses/chicks/BossSuperchickB.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/Wave.h"
#include "game/objects/EnemyGroupSplitting.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"

#include <gtest/gtest.h>

namespace {

struct WaveBossMultiplicityTest : WaveWorld {
    PlayerObject* shipOf(NetRole& role)
    {
        BasicLink* p = rootOf(role).getPlayerInfoList()->firstChild;
        return p ? static_cast<PlayerInfo*>(static_cast<OvxBase*>(p))->getShip() : nullptr;
    }
    int gameState(NetRole& role) { return controllerOf(role).OvxBase::state; }
};

// Only the first client joins: the server and it play.
struct WaveBossMultiplicitySoloTest : WaveBossMultiplicityTest {
    WaveBossMultiplicitySoloTest() { players = 1; }
    NetRole* playing[2] = {&server, &first};
};

} // namespace

TEST_F(WaveBossMultiplicityTest, TheSuperChickIsTheSplittingGroupsOneMemberOnAWideField)
{
    census(109);
    ASSERT_FALSE(HasFailure());
    for (NetRole* role : roles) {
        SCOPED_TRACE(role == &server ? "server" : "client");
        Wave* w = waveOf(*role);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->titleText, 1476);
        EXPECT_TRUE(w->bBoss);
        EXPECT_FALSE(w->bCleanSweepOffered);
        EXPECT_FLOAT_EQ(w->playfieldScale, 2.0f);
        EXPECT_EQ(controllerOf(*role).currentMusic, Wave::MUSIC_BOSS);
        const auto groups = inLayer<EnemyGroupSplitting>(*role, GameControllerFace::LAYER_PLAY);
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_TRUE(inLayer<BossSuperchickB>(*role, GameControllerFace::LAYER_PLAY).empty())
            << "the boss is the group's, not the layer's";
        BasicLink* member = groups[0]->firstChild;
        ASSERT_NE(member, nullptr);
        EXPECT_NE(dynamic_cast<BossSuperchickB*>(static_cast<OvxBase*>(member)), nullptr);
        EXPECT_EQ(member->next, nullptr);
    }
}

TEST_F(WaveBossMultiplicitySoloTest, TheWaveEndsWithTheHundredAndSeventyFifthKillAndTheShipSighs)
{
    WaveKiller killer;
    killer.every = 1;
    int killsAtEnd = -1;
    bool bSpokeEarly = false;
    runCampaign(109, GameController::STATE_WAVE_OVER, 60.0, [&](GameController& gc) {
        shieldShips();
        for (NetRole* role : playing)
            if (PlayerObject* ship = shipOf(*role))
                bSpokeEarly = bSpokeEarly || ship->speechBubble != nullptr;
        if (gc.OvxBase::state == GameController::STATE_WAVE_RUNNING)
            killer(gc);
    });
    ASSERT_FALSE(HasFailure());
    killsAtEnd = killer.kills;
    EXPECT_EQ(killsAtEnd, 175) << "one super chick, 2 + 4 + 8 + 32 + 128 successors";
    EXPECT_FALSE(bSpokeEarly);
    for (NetRole* role : playing) {
        SCOPED_TRACE(role == &server ? "server" : "client");
        EXPECT_EQ(gameState(*role), GameController::STATE_WAVE_OVER);
        EXPECT_EQ(controllerOf(*role).getLayer(GameControllerFace::LAYER_PLAY)->firstChild, nullptr);
    }
    // The bubble is the client's to show.
    PlayerObject* ship = shipOf(first);
    ASSERT_NE(ship, nullptr);
    EXPECT_NE(ship->speechBubble, nullptr) << "Whew!";
}
