// A test wave of every UFO kind and a few large supernova chunks, built on
// every machine as a wave script builds it, flown on a server and two
// clients that agree after every frame: the beam UFO's attack legs -1 (the
// warning) then 0 (the beam), the idle gunner's one attack leg, the timed
// gunner and bomber, and chunks shot to pieces.
#include "EnemiesWorld.h"

#include "game/enemies/supernova/SupernovaChunk.h"
#include "game/enemies/ufos/UfoBeam.h"
#include "game/enemies/ufos/UfoBomber.h"
#include "game/enemies/ufos/UfoGunner.h"
#include "game/enemies/ufos/UfoGunnerIdle.h"
#include "game/objects/effects/BeamSprite.h"
#include "game/objects/movers/MoverAttack.h"
#include "game/objects/movers/MoverWait.h"
#include "game/player/PlayerObject.h"
#include "game/player/hostile/BulletBolt1Cyan.h"
#include "game/player/hostile/BulletTaperBlue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct UfoWaveTest : EnemiesWorld {
    // A leg that waits, then one that attacks with `param`.
    static void queueAttack(Enemy& e, double wait, int param)
    {
        NetRole* role = THEROLE;
        auto* pause = new MoverWait;
        role->registerObject(pause, 0);
        pause->setDuration(wait);
        pause->netPostReplicateAll();
        pause->netPostSpawnAll();
        e.getMoverController()->queueMover(pause);
        auto* strike = new MoverAttack;
        role->registerObject(strike, 0);
        strike->setAttackParam(param);
        strike->setDuration(0.1);
        strike->netPostReplicateAll();
        strike->netPostSpawnAll();
        e.getMoverController()->queueMover(strike);
    }
};

} // namespace

TEST_F(UfoWaveTest, EveryKindFliesItsProgramAndTheMachinesAgree)
{
    placeShip(0, -900.0f, -500.0f);
    placeShip(1, 900.0f, -500.0f);
    int beam = 0, idle = 0;
    everywhere([&](GameController& gc) {
        UfoBeam* b = placeEnemy<UfoBeam>(gc, -600.0f, 400.0f);
        queueAttack(*b, 0.5, UfoBeam::PARAM_WARNING);
        queueAttack(*b, 1.0, UfoBeam::PARAM_BEAM);
        beam = static_cast<int>(b->objectUID);
        UfoGunnerIdle* g = placeEnemy<UfoGunnerIdle>(gc, -200.0f, 400.0f);
        queueAttack(*g, 0.25, 0);
        idle = static_cast<int>(g->objectUID);
        placeEnemy<UfoGunner>(gc, 200.0f, 400.0f);
        placeEnemy<UfoBomber>(gc, 600.0f, 400.0f);
        OvxBase* play = gc.getLayer(GameControllerFace::LAYER_PLAY);
        for (int i = 0; i < 3; ++i) {
            auto* c = new SupernovaChunk;
            THEROLE->registerObject(c, 0);
            c->construct(2, Vector3(-600.0f + 600.0f * static_cast<float>(i), 150.0f, 0.0f), 10.0f, 0.0f);
            c->netPostReplicateAll();
            c->netPostSpawnAll();
            play->netAddChild(c);
        }
    });
    bool bWarned = false;
    for (int f = 0; f < 50 && !bWarned; ++f) {
        frame();
        bWarned = !inLayer<BeamSprite>(first, GameControllerFace::LAYER_BACK).empty();
    }
    EXPECT_TRUE(bWarned) << "the warning leg";
    EXPECT_TRUE(inLayer<BeamSprite>(server, GameControllerFace::LAYER_BACK).empty());
    EXPECT_TRUE(inLayer<BulletTaperBlue>(server, GameControllerFace::LAYER_BULLET).empty()) << "not yet";
    frames(70);
    for (NetRole* r : roles)
        EXPECT_EQ(inLayer<BulletTaperBlue>(*r, GameControllerFace::LAYER_BULLET).size(), 1u) << "the beam leg";
    EXPECT_GE(inLayer<BulletBolt1Cyan>(server, GameControllerFace::LAYER_BULLET).size(), 2u) << "the idle gunner's leg";
    // The chunks shot to pieces: 3 large, 6 medium, 12 small.
    int killed = 0;
    for (int round = 0; round < 3; ++round) {
        everywhere([&](GameController& gc) {
            // The pieces a kill makes join the layer: only those there now.
            std::vector<SupernovaChunk*> now;
            for (BasicLink* c = gc.getLayer(GameControllerFace::LAYER_PLAY)->firstChild; c; c = c->next)
                if (auto* chunk = dynamic_cast<SupernovaChunk*>(static_cast<OvxBase*>(c)); chunk && !chunk->bDead)
                    now.push_back(chunk);
            for (SupernovaChunk* chunk : now) {
                chunk->takeDamage(ship(*THEROLE, 0), 1000, 0, chunk->position, nullptr);
                if (THEROLE == &server)
                    ++killed;
            }
        });
        frame();
    }
    EXPECT_EQ(killed, 21);
    frames(300);
    (void)beam;
    (void)idle;
}
