// The campaign with this library's classes: the boss wave's top-up gives
// each player real atoms reserved for them, and a wave of chickens runs in
// the campaign on a server and two clients in lockstep.
#include "EnemiesWorld.h"

#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/pickups/CollectiblePowerup.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/Wave.h"
#include "game/objects/GameFaces.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"

#include <gtest/gtest.h>

// Planet 0's boss wave (under WaveBossSuperchickA's id): a row of chickens.
class CampaignChickenWave : public Wave {
    OVX_DECLARE_CLASS();

public:
    void start() override
    {
        bBoss = true;
        Wave::start();
    }
    void local_createWave() override
    {
        auto* gc = dynamic_cast<GameController*>(currentGameController());
        for (int i = 0; i < 6; ++i) {
            Chicken* c = placeEnemy<Chicken>(*gc, -500.0f + 200.0f * static_cast<float>(i), 500.0f);
            c->firstAttackDelay = 0.5 + 0.1 * i;
        }
    }
};
OVX_DEFINE_NETWORKED_CLASS_RAW_ID(CampaignChickenWave, Wave, 0x6de4bdbcu)

namespace {

struct CampaignEnemiesTest : EnemiesWorld {
    CampaignEnemiesTest() { bCampaignHeld = false; }
};

} // namespace

TEST_F(CampaignEnemiesTest, TheBossWavesTopUpGivesReservedAtomsAndTheChickensFly)
{
    onServer([&] {
        controllerOf(server).setWave(9);
        controllerOf(server).setState(GameController::STATE_WAVE_CREATION, 0.0);
    });
    frame();
    for (NetRole* r : roles) {
        const auto atoms = inLayer<CollectiblePowerup>(*r, GameControllerFace::LAYER_WORLD);
        ASSERT_EQ(atoms.size(), 6u) << "three for each player at power 0 before a boss";
        int forSecond = 0;
        for (CollectiblePowerup* a : atoms)
            forSecond += a->getReservedPlayer() == player(*r, 1) ? 1 : 0;
        EXPECT_EQ(forSecond, 3);
    }
    int mostChickens = 0;
    for (int i = 0; i < 60 * 8; ++i) {
        frame(); // the comparer checks every machine against the server
        mostChickens = std::max(mostChickens, static_cast<int>(inLayer<Chicken>(first, GameControllerFace::LAYER_PLAY).size()));
    }
    EXPECT_EQ(mostChickens, 6);
    for (NetRole* r : roles)
        EXPECT_EQ(controllerOf(*r).wave, 9);
}
