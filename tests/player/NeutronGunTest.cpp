// The Neutron Gun and its bolts: the shot list of every level band, the
// three strengths' speed and reach, a hit at the current position only
// (not swept) and the vent spark the clients show.
#include "ShotWorld.h"
#include "game/player/PlayerInfo.h"
#include "game/player/weapons/BulletNeutron1.h"
#include "game/player/weapons/BulletNeutron2.h"
#include "game/player/weapons/BulletRules.h"
#include "game/player/weapons/NeutronGun.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <numbers>

using volley::Pattern;

namespace {

// Tests the Neutron Gun from its static shot table down to its bolts in flight. The pattern test
// compares NeutronGun::pattern against a full table of level bands, including levels below zero
// and far above twenty. It also checks the gun's fixed timing and that weapon type 1 builds a
// NeutronGun. The bolt tests read each strength's constants, then use the shot world's server and
// clients: bolts are queued through pending, fired on the server, flown by whole frames, and the
// results are compared on every role.
constexpr int N0 = NeutronGun::N0, N1 = NeutronGun::N1, N2 = NeutronGun::N2;
// A heading of pi/2 flies a bolt along +y, so targets are placed straight above the launch point.
constexpr float UP = std::numbers::pi_v<float> / 2;

struct NeutronFixture : ShotFixture {
    Quad vent;
    // bolt returns the same pointer it was given. The lambda copies at and owner, and the single
    // frame() runs it, so the bolt exists on return.
    BulletNeutron* bolt(BulletNeutron* b, const Vector3& at, PlayerInfo* owner)
    {
        pending = [=, this] {
            NetRole::Scope scope(&server);
            bullets::fire(b, shotLayer, [&](BulletNeutron& x) { x.launch(owner, at, UP); });
        };
        frame();
        return b;
    }
};

} // namespace

TEST(NeutronGunPattern, EveryLevelBand)
{
    // Levels ten to nineteen share top. From twenty on, the two outer N1 bolts become N2 and move
    // from 24 to 26 off the centre line.
    const Pattern top{{N2, 5, 0, 0}, {N2, -5, -14, 0}, {N2, -5, 14, 0}, {N1, -10, -24, 0}, {N1, -10, 24, 0}};
    const Pattern level20{{N2, 5, 0, 0}, {N2, -5, -14, 0}, {N2, -5, 14, 0}, {N2, -10, -26, 0}, {N2, -10, 26, 0}};
    struct Row {
        int level;
        Pattern shots;
    };
    // Levels below zero expect an empty pattern. Each band is probed at its edges (19 against 20)
    // and at INT_MIN and INT_MAX, so lookups out of range or overflowing arithmetic would show.
    const Row rows[] = {
        {INT_MIN, {}},
        {-1, {}},
        {0, {{N0, 0, 0, 0}}},
        {1, {{N1, 0, 0, 0}}},
        {2, {{N0, -5, -10, 0}, {N0, -5, 10, 0}}},
        {3, {{N1, 0, 0, 0}, {N0, -5, -14, 0}, {N0, -5, 14, 0}}},
        {4, {{N0, 0, 0, 0}, {N1, -5, -14, 0}, {N1, -5, 14, 0}}},
        {5, {{N1, 0, 0, 0}, {N1, -5, -14, 0}, {N1, -5, 14, 0}}},
        {6, {{N2, 0, 0, 0}, {N1, -5, -14, 0}, {N1, -5, 14, 0}}},
        {7, {{N1, 0, 0, 0}, {N2, -5, -14, 0}, {N2, -5, 14, 0}}},
        {8, {{N2, 5, 0, 0}, {N1, -5, -14, 0}, {N1, -5, 14, 0}, {N0, -10, -24, 0}, {N0, -10, 24, 0}}},
        {9, {{N2, 5, 0, 0}, {N1, -5, -14, 0}, {N1, -5, 14, 0}, {N1, -10, -24, 0}, {N1, -10, 24, 0}}},
        {10, top},
        {15, top},
        {19, top},
        {20, level20},
        {25, level20},
        {INT_MAX, level20},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        EXPECT_EQ(NeutronGun::pattern(r.level), r.shots);
    }
    NeutronGun gun;
    EXPECT_EQ(gun.weaponType, 1);
    // Both are exact comparisons: fireInterval against a double literal and heatCost against a
    // float literal.
    EXPECT_EQ(gun.fireInterval, 0.35);
    EXPECT_EQ(gun.heatCost, 0.15f);
    // The test takes ownership of the created weapon and checks only its dynamic type.
    std::unique_ptr<Weapon> made(Weapon::createByType(1));
    EXPECT_NE(dynamic_cast<NeutronGun*>(made.get()), nullptr);
}

TEST(NeutronBolt, ThreeStrengths)
{
    struct Case {
        std::unique_ptr<BulletNeutron> bolt;
        int damage;
        float hitRadius;
        float speed;
    };
    // Speed rises by 32 per strength, while the hit radius and damage rise faster. All three bolts
    // report plasma damage.
    Case cases[] = {{std::make_unique<BulletNeutron>(), 175, 3, 512},
                    {std::make_unique<BulletNeutron1>(), 300, 5, 544},
                    {std::make_unique<BulletNeutron2>(), 500, 8, 576}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.bolt->damage, c.damage);
        EXPECT_EQ(c.bolt->hitRadius, c.hitRadius);
        EXPECT_EQ(c.bolt->speed, c.speed);
        EXPECT_EQ(c.bolt->damageKind, DamageSource::KIND_PLASMA);
    }
}

TEST_F(NeutronFixture, TheStrongestBoltGrazesAShapeTheWeakestMisses)
{
    makeEnemy({-300.0f, 0.0f, 0.0f}, 20.0f, 1000);
    NetRole::Scope scope(&server);
    GameControllerFace& gc = controllerOf(server);
    // Taking 27 from the centre of a radius-20 shape leaves 7 beyond its edge. The strongest
    // bolt's reach of 8 covers that gap; the weakest's reach of 3 does not.
    const Vector3 at(-273.0f, 0.0f, 0.0f); // 27 units from the centre
    EXPECT_NE(bullets::touchingShape(gc.crashTargets, at, BulletNeutron2().hitRadius), nullptr);
    EXPECT_EQ(bullets::touchingShape(gc.crashTargets, at, BulletNeutron().hitRadius), nullptr);
}

TEST_F(NeutronFixture, ABoltThatJumpsOverASmallShapeBetweenFramesMissesIt)
{
    PlayerInfo* p = join();
    // 512 units a second: 8.53 a frame; the positions 8.53 and 17.07
    // straddle a radius-0.5 shape at 12.8, 4.27 from each, beyond the reach
    // of 3.5.
    TargetEnemy* e = makeEnemy({-300.0f, 12.8f, 0.0f}, 0.5f, 1000);
    // The bolt starts at the shape's x, so only y separates them along the flight.
    BulletNeutron* b = bolt(new BulletNeutron, {-300.0f, 0.0f, 0.0f}, p);
    frames(0.3);
    EXPECT_EQ(e->health, 1000);
    // A y past 20 shows the bolt flew through the shape's position rather than being stopped
    // there.
    EXPECT_GT(b->position.y, 20.0f) << "flown past";
}

TEST_F(NeutronFixture, AHitLeavesAVentSparkOnTheClientsOnly)
{
    // (Without a graphics device the detail setting reads High.)
    vent.setSize(4.0f, 4.0f);
    // The vent quad is registered as particleVent:0, so the spark shown on a hit has a picture to
    // use.
    resources.addResource(&vent, L"particleVent:0");
    PlayerInfo* p = join();
    TargetEnemy* e = makeEnemy({-300.0f, 40.0f, 0.0f}, 12.0f, 1000);
    bolt(new BulletNeutron, {-300.0f, 0.0f, 0.0f}, p);
    frames(0.3);
    EXPECT_LT(e->health, 1000);
    forEachRole([&](NetRole& r) {
        // Every role agrees on the enemy's health. Only non-server roles hold an effect, and each
        // effects layer is emptied afterward.
        EXPECT_EQ(on<TargetEnemy>(r, e)->health, e->health);
        EXPECT_EQ(effects[&r]->firstChild != nullptr, !r.isServer);
        effects[&r]->deleteChildren();
    });
}
