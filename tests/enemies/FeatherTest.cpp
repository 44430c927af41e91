// Feathers on a server and two clients: pushed (never hurt) by ordinary
// shots, the carried coin shaken loose once, killed only by a blast, and
// gone once they drift out of sight.
#include "EnemiesWorld.h"

#include "game/enemies/hazards/Feather.h"
#include "game/enemies/hazards/Shockwave.h"
#include "game/enemies/pickups/CollectibleFloatingCoin.h"
#include "game/flow/MyRootObject.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct FeatherTest : EnemiesWorld {
    int makeFeather(const Vector3& at, float speed, float heading, int coin)
    {
        int id = 0;
        everywhere([&](GameController& gc) {
            auto* f = new Feather;
            THEROLE->registerObject(f, 0);
            f->construct(at, speed, heading, 1.0f, coin);
            f->netPostReplicateAll();
            f->netPostSpawnAll();
            gc.getLayer(GameControllerFace::LAYER_PLAY)->netAddChild(f);
            id = f->objectUID;
        });
        return id;
    }
    Feather* at(NetRole& role, int id) { return dynamic_cast<Feather*>(role.lookupObject(id)); }
    // An ordinary shot of player 0's ship (heading up) hits the feather
    // below its centre, on every machine.
    void shootFromBelow(int id)
    {
        everywhere([&](GameController&) {
            Feather* f = at(*THEROLE, id);
            f->takeDamage(ship(*THEROLE, 0), 50, 2, f->position - Vector3(0, 20, 0), nullptr);
        });
    }
    float speedOf(const Feather& f) { return std::hypot(f.velocity.x, f.velocity.y); }
};

} // namespace

TEST_F(FeatherTest, ShotsPushItAndTheFirstShakesTheCoinLoose)
{
    const int id = makeFeather(Vector3(300.0f, 300.0f, 0.0f), 40.0f, 0.0f, 2);
    frames(3);
    for (NetRole* r : roles) {
        EXPECT_EQ(at(*r, id)->health, 10);
        EXPECT_EQ(at(*r, id)->velocity.x, 40.0f);
        EXPECT_EQ(at(*r, id)->coinType, 2);
        EXPECT_EQ(at(*r, id)->shapes.countChildren(), 3);
    }
    for (int hit = 0; hit < 3; ++hit) {
        SCOPED_TRACE(hit);
        shootFromBelow(id);
        frame(); // the push and the coin come at the start of the next tick
        for (NetRole* r : roles) {
            Feather* f = at(*r, id);
            EXPECT_EQ(f->health, 10) << "an ordinary shot never hurts it";
            EXPECT_GE(speedOf(*f), 75.0f - 0.1f);
            EXPECT_GT(f->velocity.y, 100.0f) << "pushed up, away from the shot";
            EXPECT_EQ(f->rotation.z, at(server, id)->rotation.z) << "the motion call carries the turn";
            EXPECT_EQ(f->spin, at(server, id)->spin);
            const auto coins = inLayer<CollectibleFloatingCoin>(*r, GameControllerFace::LAYER_WORLD);
            ASSERT_EQ(coins.size(), 1u) << "one coin, at the first hit only";
            EXPECT_EQ(coins[0]->type, 2);
            EXPECT_EQ(coins[0]->velocity.x, 40.0f) << "the feather's velocity when hit";
            EXPECT_EQ(coins[0]->velocity.y, 0.0f);
        }
    }
    frames(20);
}

// Every machine's copy of every object is compared each frame.
TEST_F(FeatherTest, ThePushWaitsOnTheServerToo)
{
    const int id = makeFeather(Vector3(300.0f, 300.0f, 0.0f), 40.0f, 0.0f, 0);
    frames(3);
    // A shot lands in the server's frame, after the feather has moved: until
    // the motion call the server flies on with what its clients have, in
    // every field of the copy.
    duringServerFrame(
        [&](GameController&) {
            Feather* f = at(server, id);
            f->takeDamage(ship(server, 0), 50, 2, f->position - Vector3(0, 20, 0), nullptr);
        },
        GameControllerFace::LAYER_PLAYER_SHOT);
    for (NetRole* r : roles)
        EXPECT_GT(at(*r, id)->velocity.y, 100.0f) << "pushed up at the start of the next tick";
}

// Two shots that hit one feather in the same frame push it by both, the
// second from where the first left its velocity, alike on every machine.
TEST_F(FeatherTest, TwoShotsInOneFramePushItByBoth)
{
    const int id = makeFeather(Vector3(300.0f, 300.0f, 0.0f), 40.0f, 0.0f, 0);
    frames(3);
    everywhere([&](GameController&) {
        Feather* f = at(*THEROLE, id);
        for (int shot = 0; shot < 2; ++shot)
            f->takeDamage(ship(*THEROLE, 0), 50, 2, f->position - Vector3(0, 20, 0), nullptr);
    });
    frame(); // the push comes at the start of the next tick
    // The hit points travel as 16-bit floats (a quarter unit here), which
    // tilts each push a little.
    for (NetRole* r : roles) {
        const Feather* f = at(*r, id);
        EXPECT_NEAR(f->velocity.x, 40.0f, 5.0f);
        EXPECT_NEAR(f->velocity.y, 2.0f * Feather::PUSH, 2.0f) << "pushed up by each shot";
    }
}

TEST_F(FeatherTest, AFeatherAtRestStandsUntilHit)
{
    const int id = makeFeather(Vector3(-300.0f, 300.0f, 0.0f), 0.0f, 1.0f, 0);
    const Vector3 start = at(server, id)->position;
    frames(60);
    for (NetRole* r : roles) {
        EXPECT_EQ(at(*r, id)->position.x, start.x);
        EXPECT_EQ(at(*r, id)->position.y, start.y);
    }
    shootFromBelow(id);
    frames(2);
    for (NetRole* r : roles)
        EXPECT_GE(speedOf(*at(*r, id)), 75.0f - 0.1f);
}

TEST_F(FeatherTest, ASlowFeatherHitFromTheSideLeavesAtTheLeastSpeed)
{
    const int id = makeFeather(Vector3(300.0f, 0.0f, 0.0f), 10.0f, 0.0f, 0);
    frames(3);
    // A shot heading up at its right side: no push along its heading.
    everywhere([&](GameController&) {
        Feather* f = at(*THEROLE, id);
        f->takeDamage(ship(*THEROLE, 0), 50, 2, f->position + Vector3(20, 0, 0), nullptr);
    });
    frames(2);
    for (NetRole* r : roles)
        EXPECT_NEAR(speedOf(*at(*r, id)), 75.0f, 0.1f);
}

TEST_F(FeatherTest, OnlyABlastKillsIt)
{
    const int id = makeFeather(Vector3(0.0f, 400.0f, 0.0f), 0.0f, 0.0f, 0);
    frame();
    const int before = player(server, 1)->score;
    onServer([&] {
        auto* wave = new Shockwave;
        server.registerObject(wave, 0);
        wave->construct(player(server, 1), Vector3(0.0f, 400.0f, 0.0f), 200.0f, 2000, 200, 32, 1.0f);
        wave->netPostReplicateAll();
        wave->netPostSpawnAll();
        controllerOf(server).getLayer(GameControllerFace::LAYER_BACK)->netAddChild(wave);
    });
    frames(3);
    for (NetRole* r : roles) {
        EXPECT_EQ(at(*r, id), nullptr);
        EXPECT_EQ(player(*r, 1)->score, before + 999 + 1000) << "999 times the factor, and early bird";
    }
}

TEST_F(FeatherTest, OutOfSightItGoesOnlyWhenMovingAway)
{
    // The view ends at x 1200; the feather's circles reach some 90 units.
    const int leaving = makeFeather(Vector3(1250.0f, 0.0f, 0.0f), 100.0f, 0.0f, 0);
    const int returning = makeFeather(Vector3(1450.0f, 200.0f, 0.0f), 100.0f, 3.1415927f, 0);
    frames(120);
    EXPECT_EQ(at(server, leaving), nullptr);
    for (NetRole* r : roles) {
        ASSERT_NE(at(*r, returning), nullptr) << "heading back into the field";
        EXPECT_LT(at(*r, returning)->position.x, 1300.0f);
    }
}
