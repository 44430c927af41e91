// The wingman on a server and two clients: made once by the controller,
// placed behind the play field, swooping to its player's ship again and
// again, firing bursts of four streaks 0.095 s apart only once its player
// has pressed fire, the barrels alternating, its shots its player's; with
// no ship it flies no swoop and fires nothing.
#include "EnemiesWorld.h"

#include "game/enemies/wingman/ShipEnemy.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/weapons/BulletMachineGunEnemy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

struct WingmanTest : EnemiesWorld {
    ShipEnemy* wingman(NetRole& r)
    {
        auto all = inLayer<ShipEnemy>(r, GameControllerFace::LAYER_WINGMAN);
        return all.size() == 1 ? all[0] : nullptr;
    }
    void makeWingman()
    {
        everywhere([](GameController& gc) { gc.bWingmanEnabled = true; });
        serverCode([](GameController& gc) { gc.createWingman(); });
    }
    std::vector<BulletMachineGunEnemy*> shots(NetRole& r)
    {
        return inLayer<BulletMachineGunEnemy>(r, GameControllerFace::LAYER_PLAYER_SHOT);
    }
    // Frames with the owner's fire held (or not) on the owner's machine.
    void fly(int n, bool bFire)
    {
        for (int i = 0; i < n; ++i) {
            if (ShipEnemy* w = wingman(server))
                if (PlayerInfo* p = w->ownerInfo())
                    for (NetRole* client : clients)
                        if (auto* copy = on<PlayerInfo>(*client, p); copy && copy->ownerId == client->hostUID)
                            copy->bAccFire = bFire;
            frame();
        }
    }
};

} // namespace

TEST(WingmanRulesTest, BarrelsAndTheEdgeBehind)
{
    struct Case {
        int sign;
        float inner, outer;
    };
    for (const Case& c : {Case{1, 12.0f, 20.0f}, Case{-1, 8.0f, 16.0f}}) {
        Vector3 b[4];
        ShipEnemy::barrelPoints(c.sign, b);
        EXPECT_EQ(b[0].y, c.inner);
        EXPECT_EQ(b[1].y, -c.inner);
        EXPECT_EQ(b[2].y, c.outer);
        EXPECT_EQ(b[3].y, -c.outer);
        EXPECT_EQ(b[0].x, 10.0f);
        EXPECT_EQ(b[2].x, -15.0f);
    }
    // Scrolling up: the ray behind points down to the bottom edge.
    const Vector3 e = ShipEnemy::edgePoint(-1.5707964f, 1200.0f, 720.0f);
    EXPECT_NEAR(e.x, 0.0f, 1e-3f);
    EXPECT_NEAR(e.y, -720.0f, 1e-3f);
    const Vector3 side = ShipEnemy::edgePoint(0.0f, 1200.0f, 720.0f);
    EXPECT_NEAR(side.x, 1200.0f, 1e-3f);
}

TEST_F(WingmanTest, TheControllerMakesOneWingmanThatStartsFarBelow)
{
    makeWingman();
    serverCode([](GameController& gc) { gc.createWingman(); });
    for (NetRole* r : roles) {
        ShipEnemy* w = wingman(*r);
        ASSERT_NE(w, nullptr) << "exactly one";
        EXPECT_EQ(w->state, ShipEnemy::STATE_REARM) << "placed after 3 s";
        EXPECT_NEAR(w->position.y, -2400.0f, 1.0f) << "5 screen heights below";
        EXPECT_FALSE(w->bCounts);
        EXPECT_FALSE(w->bEssential);
        EXPECT_EQ(w->shapes.countChildren(), 0);
        EXPECT_NE(w->ownerInfo(), nullptr);
    }
    // After 3 s it stands 1.2 times beyond the bottom edge.
    fly(185, false);
    for (NetRole* r : roles)
        EXPECT_NEAR(wingman(*r)->position.y, -720.0f * 1.2f, 1.0f);
}

TEST_F(WingmanTest, ItFiresOnlyAfterFireWasPressedAndTheBarrelsAlternate)
{
    placeShip(0, 0.0f, -300.0f);
    placeShip(1, 0.0f, -300.0f);
    makeWingman();
    // Place, a swoop and a burst's time without fire: nothing.
    fly(60 * 7, false);
    EXPECT_TRUE(shots(server).empty());
    EXPECT_EQ(wingman(server)->shotsFired, 0);
    std::set<uint32_t> seen;
    std::vector<int> fireFrames;
    std::vector<float> spreads;
    for (int f = 0; f < 60 * 8; ++f) {
        fly(1, true);
        for (BulletMachineGunEnemy* b : shots(server))
            if (seen.insert(b->objectUID).second) {
                if (seen.size() % 4 == 1) {
                    fireFrames.push_back(f);
                    spreads.push_back(99.0f);
                }
                // Scrolling up, a barrel's x is the ship's less its local y.
                spreads.back() = std::min(spreads.back(), std::fabs(b->position.x - wingman(server)->position.x));
                EXPECT_EQ(b->getPlayerOwnerObject(), wingman(server)->getPlayerOwnerObject()) << "its player's";
                for (NetRole* r : clients) {
                    auto* copy = on<BulletMachineGunEnemy>(*r, b);
                    ASSERT_NE(copy, nullptr);
                    EXPECT_EQ(copy->position.x, b->position.x);
                    EXPECT_EQ(copy->position.y, b->position.y);
                }
            }
    }
    ASSERT_GE(fireFrames.size(), 3u);
    // Shots of one burst 0.095 s apart: 6 frames (a state change waits for
    // the frame after its time).
    int close = 0;
    for (size_t i = 1; i < fireFrames.size(); ++i)
        if (fireFrames[i] - fireFrames[i - 1] <= 7) {
            ++close;
            EXPECT_GE(fireFrames[i] - fireFrames[i - 1], 5);
        }
    EXPECT_GT(close, 0) << "bursts of more than one shot";
    // The inner barrels stand 8 or 12 units aside, shot by shot in turn.
    for (size_t i = 0; i < spreads.size(); ++i) {
        EXPECT_TRUE(std::fabs(spreads[i] - 8.0f) < 0.1f || std::fabs(spreads[i] - 12.0f) < 0.1f) << spreads[i];
        if (i > 0 && fireFrames[i] - fireFrames[i - 1] <= 7) {
            EXPECT_NE(std::lround(spreads[i]), std::lround(spreads[i - 1])) << "the spread alternates";
        }
    }
    EXPECT_EQ(static_cast<int>(seen.size()), 4 * wingman(server)->shotsFired);
}

TEST_F(WingmanTest, WithoutAShipItSwoopsNowhereAndFiresNothing)
{
    makeWingman();
    serverCode([&](GameController&) {
        for (int i = 0; i < 2; ++i)
            if (PlayerObject* s = ship(server, i))
                s->bDead = true;
    });
    fly(60 * 10, true);
    EXPECT_TRUE(shots(server).empty());
    EXPECT_EQ(wingman(server)->shotsFired, 0);
    for (NetRole* r : roles)
        EXPECT_NE(wingman(*r), nullptr);
}
