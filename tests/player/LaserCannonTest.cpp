// The Laser Cannon on a server and two clients: the outlets of every level,
// the nearest shape along a beam, a shape over the origin, the reach of a
// miss, the beam's width, a negative level and a fight in lockstep.
#include "BeamWorld.h"
#include "game/objects/effects/LaserBeam.h"
#include "game/player/weapons/OutletLaser1.h"
#include "game/player/weapons/OutletLaser2.h"
#include "game/player/weapons/OutletLaser3.h"

#include <gtest/gtest.h>

#include <climits>
#include <numbers>

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// Loads the laser sheet and the small end flare that the clients' beams draw with.
struct LaserFixture : BeamWeaponFixture {
    Quad endFlare;
    void SetUp() override
    {
        BeamWeaponFixture::SetUp();
        addSheet(L"laser", 4, 64, 8);
        resources.addResource(&endFlare, L"flareSmall:2");
    }
    std::vector<LaserBeam*> beamsDrawnOn(NetRole& r)
    {
        std::vector<LaserBeam*> out;
        // Collects only the LaserBeam children of a machine's particle layer, skipping any other
        // effect.
        for (BasicLink* c = particles[&r]->firstChild; c; c = c->next)
            if (auto* b = dynamic_cast<LaserBeam*>(static_cast<OvxBase*>(c)))
                out.push_back(b);
        return out;
    }
    // The server's centre outlet (the last one built).
    OutletLaser* centre() { return lasersOn(server).back(); }
    // One beam of the centre outlet on the server; the clients draw it in the
    // next frame.
    void fireCentre()
    {
        // Fires the centre outlet alone, from the server's scope.
        onServer([&] { centre()->server_onFire(); });
        frame();
    }
};

// An outlet of a level: strength 0 to 3, place, angle offset.
struct Want {
    int strength;
    float forward, side, angle;
};

// Negative levels have no outlets. Levels 0 to 10 pick their own row, 11 to 19 share row 10, and
// 20 and above use row 11. Outlets come outer pair, inner pair, then centre, so the centre is
// last. Level 8 gives row {0, 3, 3}: five outlets, with strength 0 on the outer pair.
std::vector<Want> wantedLasers(int level)
{
    if (level < 0)
        return {};
    const int row = level >= 20 ? 11 : std::min(level, 10);
    // Outer, inner, centre strengths per row (-1: none).
    const int table[12][3] = {{-1, -1, 0}, {-1, -1, 1}, {-1, -1, 2}, {-1, -1, 3}, {-1, 0, 3}, {-1, 1, 3},
                              {-1, 2, 3},  {-1, 3, 3},  {0, 3, 3},   {1, 3, 3},   {2, 3, 3},  {3, 3, 3}};
    std::vector<Want> out;
    if (table[row][0] >= 0) {
        out.push_back({table[row][0], -10, -20, -PI / 64});
        out.push_back({table[row][0], -10, 20, PI / 64});
    }
    if (table[row][1] >= 0) {
        out.push_back({table[row][1], 5, -10, -PI / 128});
        out.push_back({table[row][1], 5, 10, PI / 128});
    }
    out.push_back({table[row][2], 12, 0, 0});
    return out;
}

} // namespace

TEST_F(LaserFixture, EachLevelBuildsItsOutletsAlikeOnEveryMachine)
{
    struct Strength {
        const RuntimeClass* cls;
        int damage, level;
        float halfWidth;
    };
    // Strength s gives damage 100·(s + 1) and half width 4 + 2s.
    const Strength strengths[4] = {{&OutletLaser::classRecord, 100, 0, 4.0f},
                                   {&OutletLaser1::classRecord, 200, 1, 6.0f},
                                   {&OutletLaser2::classRecord, 300, 2, 8.0f},
                                   {&OutletLaser3::classRecord, 400, 3, 10.0f}};
    for (int level : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 19, 20, 25, 1000000}) {
        SCOPED_TRACE(level);
        arm(LaserCannon::TYPE, level);
        const std::vector<Want> want = wantedLasers(level);
        forEachRole([&](NetRole& r) {
            std::vector<OutletLaser*> got = lasersOn(r);
            ASSERT_EQ(got.size(), want.size());
            for (size_t i = 0; i < got.size(); ++i) {
                const Strength& s = strengths[want[i].strength];
                EXPECT_EQ(got[i]->getClass(), s.cls) << i;
                EXPECT_EQ(got[i]->damage, s.damage);
                EXPECT_EQ(got[i]->level, s.level);
                EXPECT_EQ(got[i]->halfWidth, s.halfWidth);
                EXPECT_EQ(got[i]->damageKind, DamageSource::KIND_LASER);
                EXPECT_EQ(got[i]->position.x, want[i].forward);
                EXPECT_EQ(got[i]->position.y, want[i].side);
                // Every machine, the server included, must hold the angle offset after quantizing,
                // so the expected angle is quantized the same way.
                EXPECT_EQ(got[i]->angleOffset, Packet::quantizeFloat(want[i].angle));
            }
        });
    }
    EXPECT_TRUE(LaserCannon::row(-1).empty());
    EXPECT_TRUE(LaserCannon::row(INT_MIN).empty());
    // INT_MAX must give the same row as 20.
    EXPECT_EQ(LaserCannon::row(INT_MAX), LaserCannon::row(20));
    auto* cannon = dynamic_cast<LaserCannon*>(Weapon::createByType(LaserCannon::TYPE));
    ASSERT_NE(cannon, nullptr);
    EXPECT_DOUBLE_EQ(cannon->fireInterval, 0.35);
    EXPECT_FLOAT_EQ(cannon->heatCost, 0.175f);
    delete cannon;
}

TEST_F(LaserFixture, TheNearestShapeAlongTheBeamTakesTheHit)
{
    struct Spot {
        float forward, side, radius;
    };
    struct Case {
        const char* what;
        int level; // 0: OutletLaser in the centre, 3: OutletLaser3
        std::vector<Spot> spots;
        int expected; // index of the shape hit, -1 none
        float length; // the beam's length as drawn
    };
    // Lengths follow from the nearest surface. An enemy at 120 with radius 10 stops the beam at
    // 110. An OutletLaser3 (half width 10) passing 12 aside meets a radius above 2, and
    // OutletLaser (half width 4) meets a radius above 8. Nothing within 480 gives the full reach.
    // A length of -1 skips the check.
    const Case cases[] = {
        {"the nearer of two on the beam, never both", 3, {{200, 0, 10}, {120, 0, 10}}, 1, 110},
        {"the nearer surface, not the nearer centre", 3, {{120, 0, 5}, {150, 0, 40}}, 1, 110},
        {"an origin inside a circle is hit at 0", 3, {{5, 0, 20}, {100, 0, 10}}, 0, 0},
        {"OutletLaser3 meets a radius above 2 passing 12 aside", 3, {{200, 12, 2.5f}}, 0, -1},
        {"OutletLaser3 misses a radius below 2 passing 12 aside", 3, {{200, 12, 1.5f}}, -1, 480},
        {"OutletLaser meets a radius above 8 passing 12 aside", 0, {{200, 12, 8.5f}}, 0, -1},
        {"OutletLaser misses a radius below 8 passing 12 aside", 0, {{200, 12, 7.5f}}, -1, 480},
        {"nothing beyond the reach", 0, {{490, 0, 5}}, -1, 480},
    };
    std::vector<TargetEnemy*> enemies;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        arm(LaserCannon::TYPE, c.level);
        // The player's own hit shape is switched off, so the only shapes on the beam are the
        // placed enemies.
        onServer([&] { p->getShip()->getHitShape()->setActive(false); });
        frame();
        const Vector3 origin = centre()->worldOrigin();
        for (const Spot& s : c.spots)
            enemies.push_back(enemyAt(ahead(origin, s.forward, s.side), s.radius));
        std::vector<int> before;
        for (TargetEnemy* e : enemies)
            before.push_back(e->health);
        // Every machine counts one shot per beam, whether it hits or misses.
        const int fired = controllerOf(server).waveStats.shotsFired;
        forEachRole([&](NetRole& r) { particles[&r]->deleteChildren(); });
        fireCentre();
        forEachRole([&](NetRole& r) {
            SCOPED_TRACE(r.isServer ? "server" : "client");
            for (size_t i = 0; i < enemies.size(); ++i)
                EXPECT_EQ(on<TargetEnemy>(r, enemies[i])->health < before[i], static_cast<int>(i) == c.expected)
                    << "enemy " << i;
            EXPECT_EQ(controllerOf(r).waveStats.shotsFired, fired + 1) << "a shot, hit or miss";
            std::vector<LaserBeam*> drawn = beamsDrawnOn(r);
            ASSERT_EQ(drawn.size(), r.isServer ? 0u : 1u) << "drawn by the clients only";
            // The server draws nothing, and cases with a negative length leave the length
            // unchecked.
            if (drawn.empty() || c.length < 0)
                return;
            const Vector3 from = lasersOn(r).back()->worldOrigin();
            // The beam points along +y, so the end flare's height above the outlet is the drawn
            // length.
            EXPECT_NEAR(drawn[0]->flareEnd->position.y - from.y, c.length, 0.25f);
        });
        clearEnemies(enemies);
    }
}

TEST_F(LaserFixture, AMissReachesTheScreenHeightTimesTheScrollSpeed)
{
    arm(LaserCannon::TYPE, 0);
    for (float speed : {1.0f, 2.0f}) {
        SCOPED_TRACE(speed);
        forEachRole([&](NetRole& r) {
            controllerOf(r).viewFactor = speed;
            particles[&r]->deleteChildren();
        });
        // The reach is 480 times the view factor: 480 at speed 1 and 960 at speed 2.
        onServer([&] { EXPECT_EQ(OutletLaser::reach(), 480.0f * speed); });
        fireCentre();
        std::vector<LaserBeam*> drawn = beamsDrawnOn(first);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_NEAR(drawn[0]->flareEnd->position.y - lasersOn(first).back()->worldOrigin().y, 480.0f * speed, 0.5f);
    }
}

TEST_F(LaserFixture, ANegativeLevelFiresNoBeamButCostsHeatAndRecoils)
{
    arm(LaserCannon::TYPE, 0);
    // No message carries a negative level: every machine's cannon is set to
    // one, and the server deletes the outlets everywhere.
    forEachRole([&](NetRole& r) { dynamic_cast<LaserCannon*>(shipOn(r, p)->getWeapon())->powerLevel = -1; });
    onServer([&] { shipOn(server, p)->getWeapon()->asGameObject()->netDeleteChildren(); });
    frame();
    forEachRole([&](NetRole& r) { EXPECT_TRUE(lasersOn(r).empty()); });
    frames(2.0);
    holdKey(GameConfiguration::KEY_FIRE, true);
    frame();
    frame();
    holdKey(GameConfiguration::KEY_FIRE, false);
    // A shot with no outlets still costs heat and kicks the ship back by 8, but it counts no shot
    // and draws no beam.
    forEachRole([&](NetRole& r) {
        SCOPED_TRACE(r.isServer ? "server" : "client");
        EXPECT_LT(shipOn(r, p)->heat, PlayerObject::FULL_HEAT) << "the shot cost heat";
        EXPECT_EQ(shipOn(r, p)->recoilOffset.from, -8.0f) << "the ship kicked back";
        EXPECT_EQ(controllerOf(r).waveStats.shotsFired, 0);
        EXPECT_TRUE(beamsDrawnOn(r).empty());
    });
}

TEST_F(LaserFixture, AFightStaysInLockstep)
{
    // Level 20 builds all five outlets, so every shot counts five beams.
    arm(LaserCannon::TYPE, 20);
    const Vector3 origin = centre()->worldOrigin();
    TargetEnemy* tough = enemyAt(ahead(origin, 150, 0), 20);
    // The weak enemy, placed 30 units aside, is found later by its UID, because it must be gone
    // from every machine.
    const int weakId = enemyAt(ahead(origin, 150, 30), 20, 500)->objectUID;
    holdKey(GameConfiguration::KEY_FIRE, true);
    frames(1.0);
    holdKey(GameConfiguration::KEY_FIRE, false);
    frames(0.3);
    EXPECT_LT(tough->health, 1000000);
    EXPECT_GT(controllerOf(server).waveStats.shotsFired, 5);
    // Health, shots, impacts and kills must match the server's on every machine.
    forEachRole([&](NetRole& r) {
        EXPECT_EQ(on<TargetEnemy>(r, tough)->health, tough->health);
        EXPECT_EQ(r.lookupObject(weakId), nullptr) << "killed everywhere";
        EXPECT_EQ(controllerOf(r).waveStats.shotsFired % 5, 0) << "five beams a shot";
        EXPECT_EQ(controllerOf(r).waveStats.shotsImpacted, controllerOf(server).waveStats.shotsImpacted);
        EXPECT_EQ(controllerOf(r).waveStats.enemiesKilled, controllerOf(server).waveStats.enemiesKilled);
    });
}
