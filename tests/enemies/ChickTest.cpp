// The chick on a server and two clients: health and points by planet, the
// flinch of a survivable hit, droppings by progress, the minion.
#include "EnemiesWorld.h"

#include "game/enemies/chicks/Chick.h"
#include "game/enemies/chicks/MinionChick.h"
#include "game/flow/MyRootObject.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/EnemyGroupSplitting.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/hostile/BulletDroppings.h"

#include <gtest/gtest.h>

namespace {

// Each helper acts on the server and both clients alike. place runs placeEnemy in every machine's
// controller and keeps the id of the last one made. The tests then look that single id up on every
// role, so they rely on each machine giving the chick the same id.
struct ChickTest : EnemiesWorld {
    template <class Kind>
    int place(float x, float y)
    {
        int id = 0;
        everywhere([&](GameController& gc) { id = placeEnemy<Kind>(gc, x, y)->objectUID; });
        return id;
    }
    // The wave is set on the server only. The frame after it carries the change to the clients, so
    // a chick placed next is built from the same wave on every machine.
    void setWaveEverywhere(int wave)
    {
        onServer([&] { controllerOf(server).setWave(wave); });
        frame();
    }
    // Gives null when the id is gone or names another kind; the fatal-hit test counts on null for
    // a chick already removed.
    template <class Kind>
    Kind* at(NetRole& role, int id)
    {
        return dynamic_cast<Kind*>(role.lookupObject(id));
    }
};

} // namespace

TEST_F(ChickTest, HealthAndPointsGrowWithThePlanet)
{
    struct Case {
        int wave;
        int health;
        int points;
    };
    // Wave 0 gives 50 health and 500 points, and wave 110 gives 600 and 1050. Each case removes
    // its chick before the next one is placed.
    for (const Case& c : {Case{0, 50, 500}, Case{110, 600, 1050}}) {
        SCOPED_TRACE(c.wave);
        setWaveEverywhere(c.wave);
        const int id = place<Chick>(0.0f, 500.0f);
        for (NetRole* r : roles) {
            EXPECT_EQ(at<Chick>(*r, id)->health, c.health);
            EXPECT_EQ(at<Chick>(*r, id)->basePoints, c.points);
        }
        onServer([&] { server.lookupObject(id)->bDead = true; });
        frame();
    }
}

TEST_F(ChickTest, ASurvivableHitPushesItTenUnitsAndAFatalOneDoesNot)
{
    for (bool bFatal : {false, true}) {
        SCOPED_TRACE(bFatal);
        const int id = place<Chick>(300.0f, 500.0f);
        frame();
        const float x0 = at<Chick>(server, id)->position.x;
        // Reads the centre of the chick's first collision shape, to show that the shape travels
        // with the flinch and not only the body.
        auto shapeX = [](Chick* c) { return static_cast<CollisionShape*>(c->shapes.firstChild)->centre.x; };
        const float shape0 = shapeX(at<Chick>(server, id));
        everywhereFromServerFrame([&](GameController&) {
            auto* c = dynamic_cast<Chick*>(THEROLE->lookupObject(id));
            // The hit comes from 5 units left of the chick, so any push is to the right. The
            // checks expect 10 damage to leave it alive and 100 to kill it.
            c->takeDamage(ship(*THEROLE, 0), bFatal ? 100 : 10, 0, c->position - Vector3(5, 0, 0), nullptr);
        });
        for (NetRole* r : roles) {
            Chick* c = at<Chick>(*r, id);
            if (!c) {
                EXPECT_TRUE(bFatal);
                continue; // killed and gone
            }
            // A survivable hit kicks 10 units right; a fatal hit's chick, where a copy still
            // exists, keeps a zero kick.
            EXPECT_NEAR(c->flinch.kick().x, bFatal ? 0.0f : 10.0f, 1e-3f);
            if (!bFatal) {
                EXPECT_GT(c->position.x, x0 + 9.0f) << "pushed right, easing back";
                EXPECT_GT(shapeX(c), shape0 + 9.0f) << "its shape with it";
            }
        }
        // After a fatal hit the server may already have removed the chick, so it is only marked
        // dead when it is still found.
        if (OvxBase* own = server.lookupObject(id))
            onServer([&] { own->bDead = true; });
        frame();
    }
}

TEST_F(ChickTest, DroppingsFallFasterAsTheCampaignGoesOn)
{
    struct Case {
        int wave;
        float slowest;
    };
    for (const Case& c : {Case{0, 75.0f}, Case{119, 200.0f}}) {
        SCOPED_TRACE(c.wave);
        setWaveEverywhere(c.wave);
        const int id = place<Chick>(-300.0f, 500.0f);
        for (int i = 0; i < 6; ++i) {
            onServer([&] {
                Chick* chick = at<Chick>(server, id);
                chick->attack(chick->position, 0);
            });
            frame();
            const std::vector<BulletDroppings*> drops = inLayer<BulletDroppings>(server, GameControllerFace::LAYER_BULLET);
            ASSERT_FALSE(drops.empty());
            // Wave 0 expects speeds from 75 to about 85, and wave 119 from 200 to about 210;
            // -1.5707964 below is straight down.
            EXPECT_GE(drops.back()->speed, c.slowest - 0.1f);
            EXPECT_LE(drops.back()->speed, c.slowest + 10.1f); // 16-bit floats on the way
            EXPECT_NEAR(drops.back()->heading, -1.5707964f, 1e-3f);
            // Each client's copy of the newest dropping must carry exactly the server's speed.
            for (NetRole* r : clients)
                EXPECT_EQ(on<BulletDroppings>(*r, drops.back())->speed, drops.back()->speed);
        }
        for (BulletDroppings* d : inLayer<BulletDroppings>(server, GameControllerFace::LAYER_BULLET))
            onServer([&] { d->bDead = true; });
        onServer([&] { server.lookupObject(id)->bDead = true; });
        frame();
    }
}

TEST_F(ChickTest, ASwarmAttacksInLockstepAndAMinionCountsNowhere)
{
    everywhere([](GameController& gc) {
        for (int i = 0; i < 12; ++i) {
            // Every fourth chick (i = 3, 7, 11) is a MinionChick, so the 12 placed count as 9
            // spawned. First attacks run from 0.1 for i = 0 to 0.65 for i = 11, spreading the
            // swarm's attacks out.
            Chick* c = i % 4 == 3 ? placeEnemy<MinionChick>(gc, -1100.0f + 200.0f * i, 400.0f)
                                  : placeEnemy<Chick>(gc, -1100.0f + 200.0f * i, 400.0f);
            c->firstAttackDelay = 0.1 + 0.05 * i;
            c->attackIntervalMin = 0.3;
            c->attackIntervalMax = 0.8;
        }
    });
    for (NetRole* r : roles)
        EXPECT_EQ(controllerOf(*r).waveStats.enemiesSpawned, 9);
    int most = 0;
    for (int i = 0; i < 180; ++i) {
        frame();
        most = std::max(most, static_cast<int>(inLayer<BulletDroppings>(first, GameControllerFace::LAYER_BULLET).size()));
    }
    EXPECT_GT(most, 4);
    const int before = player(server, 0)->score;
    for (MinionChick* m : inLayer<MinionChick>(server, GameControllerFace::LAYER_PLAY))
        onServer([&] { m->takeDamage(ship(server, 0), 1000, 0, m->position, nullptr); });
    frame();
    for (NetRole* r : roles) {
        EXPECT_EQ(player(*r, 0)->score, before + 3) << "three minions, a point each";
        EXPECT_EQ(controllerOf(*r).waveStats.enemiesKilled, 0);
    }
    frames(30);
}
