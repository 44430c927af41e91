// Invaders on a server and two clients: the grid of 10 units, the frames of
// whole seconds, health and points by the wave within the planet, the slow
// bullet straight down, and an unknown alien refused from the wire.
#include "EnemiesWorld.h"

#include "game/enemies/invaders/Invader.h"
#include "game/objects/MoverController.h"
#include "game/player/hostile/BulletInvader.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Fixture whose place() builds an invader the way script code does, once on every machine, and
// whose at() gives null when the id is gone or names no invader.
struct InvaderTest : EnemiesWorld {
    // The id is overwritten on each pass of everywhere(), so the last machine's id is returned,
    // and the tests then use it on every role.
    int place(float x, float y, int type)
    {
        int id = 0;
        everywhere([&](GameController& gc) {
            auto* e = new Invader;
            THEROLE->registerObject(e, 0);
            e->construct(type);
            // The angle 1.5707964 is pi/2 in radians; placement comes before the replicate and
            // spawn posts and the join to the play layer.
            e->getMoverController()->placeAt(x, y, 0.0f, 1.5707964f, nullptr);
            e->netPostReplicateAll();
            e->netPostSpawnAll();
            gc.getLayer(GameControllerFace::LAYER_PLAY)->netAddChild(e);
            id = e->objectUID;
        });
        return id;
    }
    Invader* at(NetRole& role, int id) { return dynamic_cast<Invader*>(role.lookupObject(id)); }
};

} // namespace

TEST(InvaderRulesTest, ThePathSnapsToTheNearestTenHalvesAwayFromZero)
{
    struct Case {
        float v, want;
    };
    // Worked cases: 14.9 falls below the half and gives 10, 15 and -15 are halves and go away from
    // zero to 20 and -20, and -4.9 gives 0.
    for (const Case& c : {Case{14.9f, 10}, Case{-15, -20}, Case{15, 20}, Case{25, 30}, Case{0, 0}, Case{-4.9f, 0},
                          Case{4.99f, 0}, Case{-5, -10}})
        EXPECT_EQ(Invader::snap(c.v), c.want) << c.v;
    // Wave 0 within a planet gives 1000 points and wave 9 gives 1900; the planet test below
    // expects the same values from wave 19.
    EXPECT_EQ(Invader::pointsFor(0), 1000);
    EXPECT_EQ(Invader::pointsFor(9), 1900);
    EXPECT_EQ(Invader::healthFor(9), 1040);
}

TEST_F(InvaderTest, ItStandsOnTheGridAndFlipsItsFramesOnWholeSeconds)
{
    // Well above the ships (a crash is decided by the server alone).
    const int id = place(14.9f, 305.0f, 3);
    const int other = place(15.0f, 325.0f, 0);
    // Their timers off: this test watches the frames only.
    everywhere([&](GameController&) {
        at(*THEROLE, id)->attackIntervalMin = 0.0;
        at(*THEROLE, other)->attackIntervalMin = 0.0;
    });
    Texture* aliens = sheetNamed(L"invaderAliens");
    for (NetRole* r : roles) {
        EXPECT_EQ(at(*r, id)->position.x, 10.0f);
        EXPECT_EQ(at(*r, id)->position.y, 310.0f);
        EXPECT_EQ(at(*r, other)->position.x, 20.0f);
        EXPECT_EQ(at(*r, other)->position.y, 330.0f);
        EXPECT_EQ(at(*r, id)->health, 500);
        EXPECT_EQ(at(*r, id)->basePoints, 1000);
    }
    // At 60 frames a second, each half of the loop is one second: the invader shows frame 6 or 7
    // of the sheet, the same frame on each client, then a different one.
    for (int second = 0; second < 3; ++second) {
        frames(60);
        const Skin* shown = at(server, id)->pSkin;
        EXPECT_TRUE(shown == aliens->skins[6] || shown == aliens->skins[7]);
        for (NetRole* r : clients)
            EXPECT_EQ(at(*r, id)->pSkin, shown) << "the same frame everywhere";
        frames(60);
        EXPECT_NE(at(server, id)->pSkin, shown) << "flipped after a second";
    }
}

TEST_F(InvaderTest, PointsAndHealthGrowWithTheWaveWithinThePlanet)
{
    // Wave 19 is index 9 within its planet, so an invader placed after the change takes
    // pointsFor(9) = 1900 and healthFor(9) = 1040.
    onServer([&] { controllerOf(server).setWave(19); }); // planet 1, its tenth wave
    frame();
    const int id = place(0.0f, 300.0f, 0);
    for (NetRole* r : roles) {
        EXPECT_EQ(at(*r, id)->basePoints, 1900);
        EXPECT_EQ(at(*r, id)->health, 1040);
    }
}

TEST_F(InvaderTest, ItDropsASlowBulletStraightDown)
{
    const int id = place(0.0f, 300.0f, 0);
    // Only the server attacks; clients see the bullet through replication, so it is checked after
    // two frames.
    serverCode([&](GameController&) { at(server, id)->attack(at(server, id)->position, 0); });
    frames(2);
    for (NetRole* r : roles) {
        const auto bullets = inLayer<BulletInvader>(*r, GameControllerFace::LAYER_BULLET);
        ASSERT_EQ(bullets.size(), 1u);
        EXPECT_NEAR(bullets[0]->position.x, 0.0f, 0.01f);
        EXPECT_LE(bullets[0]->position.y, 280.0f) << "from 20 below";
        EXPECT_GT(bullets[0]->position.y, 270.0f);
    }
    frames(30);
    for (NetRole* r : roles) {
        const auto bullets = inLayer<BulletInvader>(*r, GameControllerFace::LAYER_BULLET);
        ASSERT_EQ(bullets.size(), 1u);
        EXPECT_NEAR(bullets[0]->position.x, 0.0f, 0.01f) << "straight down";
        // After 32 frames, about 0.53 s, a bullet starting at 280 and falling at about 100 a
        // second sits near 227.
        EXPECT_LT(bullets[0]->position.y, 250.0f);
        EXPECT_GT(bullets[0]->position.y, 220.0f) << "about 100 a second";
    }
}

TEST_F(InvaderTest, AClientDropsAnUnknownAlien)
{
    const int id = place(0.0f, 300.0f, 0);
    frame();
    // Type 7 names no known alien, and with the hook in place a fatal report throws instead.
    FatalErrorHook hook;
    EXPECT_TRUE(feedCommand(first, L"InvaderConstructCall", id, [](Packet& p) {
        int type = 7;
        p.doInt(type);
    }));
}
