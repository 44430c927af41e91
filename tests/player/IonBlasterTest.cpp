// The Ion Blaster and its balls: the shot list of every level band, the
// ball's acceleration and hit reach, the off-screen rule before the hit
// test, sparks on the clients and the speed's check on the wire.
#include "ShotWorld.h"
#include "engine/core/Packet.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/weapons/BulletIon1.h"
#include "game/player/weapons/BulletRules.h"
#include "game/player/weapons/IonBlaster.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>

using volley::Pattern;

namespace {

// Small and large ball kinds, as the expected patterns use them.
constexpr int S = IonBlaster::SMALL, L = IonBlaster::LARGE;
// The fan angles, π/32 and π/16; UP below is the launch angle straight up.
constexpr float P32 = std::numbers::pi_v<float> / 32, P16 = std::numbers::pi_v<float> / 16;
constexpr float UP = std::numbers::pi_v<float> / 2;

// Centre, inner pair, outer pair as the table writes them (kind -1: none).
Pattern fan(int centre, int inner, float innerAngle, int outer)
{
    // Each shot has four values: kind, two offsets and an angle. The centre shot sits at 0, 0 with
    // no angle. Each pair mirrors the sign of its second offset and its angle. A kind of -1 leaves
    // that pair out.
    Pattern p{{centre, 0, 0, 0}};
    if (inner >= 0) {
        p.push_back({inner, -5, -10, -innerAngle});
        p.push_back({inner, -5, 10, innerAngle});
    }
    if (outer >= 0) {
        p.push_back({outer, -10, -20, -P16});
        p.push_back({outer, -10, 20, P16});
    }
    return p;
}

struct IonFixture : ShotFixture {
    Quad spark, flare; // the spark burst's pictures, where a test adds them
    std::vector<OvxBase*> shotsOn(NetRole& r)
    {
        std::vector<OvxBase*> out;
        for (BasicLink* c = shotLayerOn(r)->firstChild; c; c = c->next)
            out.push_back(static_cast<OvxBase*>(c));
        return out;
    }
    // A ball of `cls` flying up from `at`, launched on every machine by the
    // server inside a frame.
    BulletIon* ball(BulletIon* b, const Vector3& at, PlayerInfo* owner)
    {
        pending = [=, this] {
            NetRole::Scope scope(&server);
            bullets::fire(b, shotLayer, [&](BulletIon& x) { x.launch(owner, at, UP); });
        };
        frame();
        return b;
    }
};

} // namespace

TEST(IonBlasterPattern, EveryLevelBand)
{
    // 3π/32 is computed in double and narrowed to float once. The patterns are compared exactly,
    // so the expected value has to carry that rounding.
    const float P3 = static_cast<float>(3.0 * static_cast<double>(P32));
    // From level 20 on, the full large fan gains a third pair at the outer offsets, angled ±3π/32.
    Pattern level20 = fan(L, L, P32, L);
    level20.push_back({L, -10, -20, -P3});
    level20.push_back({L, -10, 20, P3});
    struct Row {
        int level;
        Pattern shots;
    };
    // Negative levels, INT_MIN included, fire nothing. Level 1 is a side-by-side pair, levels 10
    // to 19 share one fan, and every level from 20 up, INT_MAX included, uses level20.
    const Row rows[] = {
        {INT_MIN, {}},
        {-1, {}},
        {0, {{S, 0, 0, 0}}},
        {1, {{S, 0, -7, 0}, {S, 0, 7, 0}}},
        {2, fan(S, S, 0.0f, -1)},
        {3, fan(S, S, P32, -1)},
        {4, fan(L, S, P32, -1)},
        {5, fan(S, S, P32, S)},
        {6, fan(L, S, P32, S)},
        {7, fan(S, L, P32, S)},
        {8, fan(L, L, P32, S)},
        {9, fan(S, L, P32, L)},
        {10, fan(L, L, P32, L)},
        {15, fan(L, L, P32, L)},
        {19, fan(L, L, P32, L)},
        {20, level20},
        {25, level20},
        {INT_MAX, level20},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        EXPECT_EQ(IonBlaster::pattern(r.level), r.shots);
    }
    IonBlaster gun;
    EXPECT_EQ(gun.weaponType, 0);
    EXPECT_EQ(gun.fireInterval, 0.25);
    EXPECT_EQ(gun.heatCost, 0.125f);
    EXPECT_EQ(gun.refireDelay, 0.15);
    // Weapon type 0 must build an IonBlaster.
    std::unique_ptr<Weapon> made(Weapon::createByType(0));
    EXPECT_NE(dynamic_cast<IonBlaster*>(made.get()), nullptr);
}

TEST_F(IonFixture, ABallAcceleratesFromTheMuzzle)
{
    BulletIon b;
    {
        // The launch body alone, as inside an every-machine message.
        NetRole::Scope scope(&server);
        // Both execute flags are set so the launch body runs here directly, then cleared so the
        // server is left as the fixture made it.
        server.bExecutesOnServer = server.bExecutesOnClient = true;
        b.local_launch(nullptr, {0.0f, 0.0f, 0.0f}, 0.0f);
        server.bExecutesOnServer = server.bExecutesOnClient = false;
    }
    b.launchFrame = -2;
    // Sixty ticks of 1/60 s make one second. Speed grows from 128 to 512, an acceleration of 384.
    // Distance is 128 t + 192 t², which gives 320 at t = 1, along x because the launch angle is 0.
    for (int i = 0; i < 60; ++i)
        b.tick(0.0, 1.0 / 60);
    EXPECT_NEAR(b.speed, 512.0f, 1e-3f);
    EXPECT_NEAR(b.position.x, 320.0f, 4.0f) << "128 t + 192 t^2, up to the frame steps";
    EXPECT_EQ(b.position.y, 0.0f);
    EXPECT_EQ(b.damage, 100);
    BulletIon1 big;
    EXPECT_EQ(big.damage, 200);
    EXPECT_EQ(big.hitRadius, 10.0f);
    EXPECT_EQ(big.speed, 128.0f);
}

TEST_F(IonFixture, TheLargeBallReachesFartherThanTheSmall)
{
    // The enemy's radius is 12.
    makeEnemy({-300.0f, 0.0f, 0.0f}, 12.0f, 1000);
    struct Case {
        bool bLarge;
        float distance;
        bool bHits;
    };
    // The large ball hits out to 22 units, 12 plus its hit radius of 10. The small ball hits out
    // to 18, so its own reach adds 6.
    const Case cases[] = {{true, 21.9f, true}, {true, 22.1f, false}, {false, 17.9f, true}, {false, 18.1f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bLarge << " at " << c.distance);
        NetRole::Scope scope(&server);
        std::unique_ptr<BulletIon> b(c.bLarge ? new BulletIon1 : new BulletIon);
        b->position = Vector3(-300.0f + c.distance, 0.0f, 0.0f);
        EXPECT_EQ(b->touchedShape() != nullptr, c.bHits);
    }
}

TEST_F(IonFixture, AnOffScreenBallHitsNothingInThatFrame)
{
    TargetEnemy* e = makeEnemy({-300.0f, 0.0f, 0.0f}, 12.0f, 1000);
    struct Hidden : BulletIon {
        // Overriding visibility makes the ball count as off screen on its next tick.
        void calcVisibility() override { bVisible = false; }
    } b;
    NetRole::Scope scope(&server);
    server.bExecutesOnServer = server.bExecutesOnClient = true;
    b.local_launch(nullptr, {-300.0f, 0.0f, 0.0f}, UP);
    server.bExecutesOnServer = server.bExecutesOnClient = false;
    b.launchFrame = -2;
    // The ball starts on top of the enemy, so without the off-screen rule it would hit.
    ASSERT_NE(b.touchedShape(), nullptr) << "overlapping";
    ++engine.frameNumber;
    b.tick(0.0, 0.01);
    EXPECT_TRUE(b.bDead);
    EXPECT_EQ(e->health, 1000) << "no test once off screen";
}

TEST_F(IonFixture, AHitBurstsIntoSparksOnTheClients)
{
    // (Without a graphics device the detail setting reads High.)
    spark.setSize(8.0f, 2.0f);
    flare.setSize(16.0f, 16.0f);
    resources.addResource(&spark, L"spark:1");
    resources.addResource(&flare, L"flareBig:0");
    PlayerInfo* p = join();
    // The ball starts 40 units below the enemy. With a reach of 12 plus 6, it hits once it has
    // climbed 22 units, well within half a second.
    TargetEnemy* e = makeEnemy({-300.0f, 40.0f, 0.0f}, 12.0f, 1000);
    ball(new BulletIon, {-300.0f, 0.0f, 0.0f}, p);
    frames(0.5);
    EXPECT_LT(e->health, 1000);
    forEachRole([&](NetRole& r) {
        EXPECT_EQ(on<TargetEnemy>(r, e)->health, e->health);
        // Only the clients make sparks; they are deleted afterward so the next test sees empty
        // effect layers.
        EXPECT_EQ(effects[&r]->firstChild != nullptr, !r.isServer) << "the clients' own";
        effects[&r]->deleteChildren();
    });
}

TEST(IonBall, TheSpeedTravelsExactlyAndANonNumberIsRefused)
{
    // A finite speed must come through the packet bit for bit. A NaN or an infinity sets the
    // packet's error flag and leaves the copy's speed at 128.
    for (float speed : {300.123f, std::nanf(""), INFINITY}) {
        SCOPED_TRACE(speed);
        BulletIon sent;
        sent.speed = speed;
        Packet pk(Packet::NETWORK, 256);
        sent.netReplicate(pk);
        pk.rewindToRead();
        BulletIon copy;
        copy.netReplicate(pk);
        EXPECT_EQ(pk.bError, !std::isfinite(speed));
        EXPECT_EQ(copy.speed, std::isfinite(speed) ? speed : 128.0f);
    }
}
