// The railgun and the chaingun on a server and two clients: a new ship's
// gun, volleys at an enemy in lockstep with the hits counted once, the
// volley's steps at a negative level, the alternative look, the chaingun's
// local flares and a late joiner taking over the shot counter.
#include "ShotWorld.h"
#include "engine/present/FlashSprite.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/weapons/BoronRailgun.h"
#include "game/player/weapons/BulletFast.h"
#include "game/player/weapons/BulletGatling0.h"
#include "game/player/weapons/BulletMachineGun.h"
#include "game/player/weapons/StreakSkin.h"
#include "game/player/weapons/VulcanChaingun.h"

#include <gtest/gtest.h>

namespace {

// Each test sets p from join(); the helpers reach its ship through shipOn on the given role.
struct WeaponKindFixture : ShotFixture {
    PlayerInfo* p = nullptr;

    template <class Gun>
    Gun* gunOn(NetRole& r)
    {
        PlayerObject* ship = shipOn(r, p);
        // Gives null when the role has no ship for p or its weapon is not a Gun.
        return ship ? dynamic_cast<Gun*>(ship->getWeapon()) : nullptr;
    }
    // A target right above the ship.
    TargetEnemy* enemyAbove(int health)
    {
        const Vector3 at = p->getShip()->position;
        // Placed 150 units above the ship on the server; the tests give it enough health to
        // survive every volley.
        return makeEnemy({at.x, at.y + 150.0f, 0.0f}, TargetEnemy::RADIUS, health);
    }
    // Fire held for `seconds`, then let go.
    void fireFor(double seconds)
    {
        holdKey(GameConfiguration::KEY_FIRE, true);
        frames(seconds);
        holdKey(GameConfiguration::KEY_FIRE, false);
        // After release another 0.1 s of frames runs before the caller reads the statistics.
        frames(0.1);
    }
    // One volley: held until the server's counter steps.
    template <class Gun>
    void oneVolley()
    {
        Gun* g = gunOn<Gun>(server);
        const int32_t before = g->shotCounter;
        holdKey(GameConfiguration::KEY_FIRE, true);
        // Watches the server's counter only; after 30 frames without a step the key is let go
        // anyway and the callers' checks show it.
        for (int i = 0; i < 30 && g->shotCounter == before; ++i)
            frame();
        holdKey(GameConfiguration::KEY_FIRE, false);
        frame();
        // Two more frames run after release before the callers check every role.
        frame();
    }
};

} // namespace

TEST_F(WeaponKindFixture, ANewShipCarriesTheRailgunAtLevelZero)
{
    p = join();
    untilFree(p);
    forEachRole([&](NetRole& r) {
        auto* g = gunOn<BoronRailgun>(r);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->getPowerLevel(), 0);
        EXPECT_NEAR(g->fireInterval, 0.145, 1e-6);
        EXPECT_NEAR(g->heatCost, 0.07f, 1e-6f);
    });
}

TEST_F(WeaponKindFixture, VolleysAtAnEnemyStayInLockstepAndCountEachHitOnce)
{
    struct Case {
        int type;
        int level;
        size_t perVolley;
    };
    // perVolley is the bullet count of one volley for that type and level; a 0.4 s burst must fire
    // a whole multiple of it, e.g. 8 or 12 for type 7 at level 10.
    const Case cases[] = {{7, 0, 1}, {7, 10, 4}, {7, 20, 5}, {3, 0, 1}, {3, 20, 5}};
    p = join();
    untilFree(p);
    TargetEnemy* e = enemyAbove(1000000);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " level " << c.level);
        onServer([&] { p->getShip()->setWeapon(c.type, c.level); });
        frame();
        const WaveStatistics before = controllerOf(server).waveStats;
        const int healthBefore = e->health;
        fireFor(0.4);
        const WaveStatistics& after = controllerOf(server).waveStats;
        const int fired = after.shotsFired - before.shotsFired;
        EXPECT_GT(fired, 0);
        EXPECT_EQ(fired % static_cast<int>(c.perVolley), 0) << "whole volleys";
        EXPECT_GT(after.shotsImpacted, before.shotsImpacted);
        EXPECT_LT(e->health, healthBefore);
        forEachRole([&](NetRole& r) {
            // The server's enemy is the reference; each copy must have lost the same health.
            EXPECT_EQ(on<TargetEnemy>(r, e)->health, e->health) << "each hit once on every machine";
            EXPECT_EQ(controllerOf(r).waveStats.shotsImpacted, after.shotsImpacted);
            EXPECT_EQ(controllerOf(r).waveStats.shotsFired, after.shotsFired);
            EXPECT_EQ(bulletsOn(r).size(), bulletsOn(server).size());
        });
        // The ship cools down before the next case.
        frames(2.0);
    }
}

TEST_F(WeaponKindFixture, ANegativeLevelFiresNothingButRecoilsStepsAndFlashes)
{
    p = join();
    untilFree(p);
    // The level is set on every role directly rather than through setWeapon, which takes levels of
    // 0 and up in these tests.
    forEachRole([&](NetRole& r) { gunOn<BoronRailgun>(r)->powerLevel = -1; });
    oneVolley<BoronRailgun>();
    forEachRole([&](NetRole& r) {
        SCOPED_TRACE(r.isServer ? "server" : "client");
        EXPECT_TRUE(bulletsOn(r).empty());
        // The counter still steps to 1 and the ship recoils on every role, though no bullet and no
        // shot count come of it.
        EXPECT_EQ(gunOn<BoronRailgun>(r)->shotCounter, 1);
        EXPECT_EQ(shipOn(r, p)->recoilOffset.from, -8.0f) << "the ship kicked back";
        EXPECT_EQ(flashesOn(r).size(), r.isServer ? 0u : 1u) << "flashes are the clients' own";
    });
    EXPECT_EQ(controllerOf(server).waveStats.shotsFired, 0);
}

TEST_F(WeaponKindFixture, TheAlternativeLookChangesTheStreaksAndTheFlash)
{
    p = join();
    untilFree(p);
    for (bool bAlt : {false, true}) {
        SCOPED_TRACE(bAlt);
        forEachRole([&](NetRole& r) {
            // The unlockable flag also selects the alternative look; the particle layer is cleared
            // so the single-flash check sees only this volley's flash.
            controllerOf(r).unlockables[GameControllerFace::UNLOCKABLE_HENSOLO_SPACESHIP] = bAlt;
            particles[&r]->deleteChildren();
        });
        // Counted on the server before the volley; every role must then hold exactly one more
        // bullet, the newest at the back.
        const size_t before = bulletsOn(server).size();
        oneVolley<BoronRailgun>();
        forEachRole([&](NetRole& r) {
            std::vector<BulletFast*> shots = bulletsOn(r);
            ASSERT_EQ(shots.size(), before + 1);
            EXPECT_NE(dynamic_cast<BulletMachineGun*>(shots.back()), nullptr);
            // The streak's picture is 3 with the alternative look and 0 without; the flash uses
            // picture 7 either way.
            EXPECT_EQ(shots.back()->getStreak()->source, &pictures[bAlt ? 3 : 0]);
            if (r.isServer)
                return;
            std::vector<FlashSprite*> flashes = flashesOn(r);
            ASSERT_EQ(flashes.size(), 1u);
            EXPECT_EQ(flashes[0]->color, bAlt ? 0xFFFF4000u : 0xFFFFFF80u);
            EXPECT_EQ(flashes[0]->startScale, bAlt ? 2.0f : 1.0f);
            EXPECT_EQ(flashes[0]->pSkin, &pictures[7]);
        });
        frames(0.5);
    }
}

TEST_F(WeaponKindFixture, TheChaingunsFlaresAreLocalChildrenOfTheParticleLayer)
{
    p = join();
    untilFree(p);
    onServer([&] { p->getShip()->setWeapon(VulcanChaingun::TYPE, 1); });
    frame();
    // Read after the weapon change so only the volley's registrations count against it.
    const int nextId = server.nextObjectUID;
    oneVolley<VulcanChaingun>();
    forEachRole([&](NetRole& r) {
        EXPECT_EQ(bulletsOn(r).size(), 2u);
        for (BulletFast* b : bulletsOn(r))
            EXPECT_NE(dynamic_cast<BulletGatling0*>(b), nullptr);
        EXPECT_EQ(gunOn<VulcanChaingun>(r)->shotCounter, 1);
        std::vector<FlashSprite*> flares = flashesOn(r);
        // Only clients make a flare, and it stays out of the object ids, which is why
        // nextObjectUID grows by the two bullets alone.
        ASSERT_EQ(flares.size(), r.isServer ? 0u : 1u);
        for (FlashSprite* f : flares) {
            EXPECT_LE(f->objectUID, 0) << "never registered";
            EXPECT_EQ(f->color, 0xFF0080FFu);
            EXPECT_EQ(f->rate, 12.0);
        }
    });
    EXPECT_EQ(server.nextObjectUID, nextId + 2) << "two bullets and nothing else registered";
}

TEST_F(WeaponKindFixture, AClientJoiningLateContinuesTheCounter)
{
    p = join();
    untilFree(p);
    onServer([&] { p->getShip()->setWeapon(VulcanChaingun::TYPE, 1); });
    frame();
    for (int i = 0; i < 3; ++i)
        oneVolley<VulcanChaingun>();
    ASSERT_EQ(gunOn<VulcanChaingun>(server)->shotCounter, 3);
    PipeClient late;
    // The late client connects only after the three volleys, so its gun copy must take the counter
    // from the server's replication.
    server.connect(late);
    for (int i = 0; i < 5; ++i) {
        frame();
        // The late client is ticked by hand after each frame.
        late.tick(0, 0);
    }
    // (The statistics are each machine's own count: the late one has none.)
    auto* copy = gunOn<VulcanChaingun>(late);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->shotCounter, 3);
    // Since pattern takes the counter, the copy at 3 yields the same pattern as the server's gun
    // at 3.
    EXPECT_EQ(VulcanChaingun::pattern(1, copy->shotCounter), VulcanChaingun::pattern(1, 3));
}
