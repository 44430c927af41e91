// The ICBM's rocket on a server and two clients: the hit radius and damage,
// the enemy shots it wipes on every machine, the shockwave a player's rocket
// leaves (through the recording stand-in), two blasts in one frame, and the
// rings and jolt the clients show.
#include "RecordingShockwave.h"
#include "SatelliteWorld.h"

#include "game/objects/GameControllerFace.h"
#include "game/objects/effects/ExpandingRing.h"
#include "game/player/PlayerInfo.h"
#include "game/player/hostile/BulletFluGlop.h"
#include "game/player/satellites/BulletRocket.h"

#include <gtest/gtest.h>

namespace {

constexpr float X = -200.0f;
constexpr int HEALTH = 100000;

// What an enemy takes in this world, which counts no player in play: the
// damage over 0.7.
int enemyTakes(int amount)
{
    return static_cast<int>(static_cast<float>(static_cast<double>(static_cast<float>(amount)) / 0.7));
}

struct RocketFixture : SatelliteFixture {
    void SetUp() override
    {
        SatelliteFixture::SetUp();
        RecordingShockwave::made.clear();
    }
    // A rocket from `at` flying right at 100 units a second.
    BulletRocket* rocket(PlayerInfo* owner, const Vector3& at)
    {
        return fire<BulletRocket>([=](BulletRocket& r) { r.launch(owner, at, 0.0f, 100.0f); }, shotLayer);
    }
    // Two slow enemy shots far away in the bullet layer.
    void enemyShots()
    {
        for (float y : {200.0f, 210.0f})
            fire<BulletFluGlop>([=](BulletFluGlop& g) { g.launch(nullptr, {300.0f, y, 0.0f}, 0.0f, 1.0f); });
    }
    size_t ringsOn(NetRole& r)
    {
        size_t n = 0;
        for (BasicLink* c = effects[&r]->firstChild; c; c = c->next)
            n += dynamic_cast<ExpandingRing*>(static_cast<OvxBase*>(c)) != nullptr;
        return n;
    }
    int healthOn(NetRole& r, TargetEnemy* e) { return on<TargetEnemy>(r, e)->health; }
};

} // namespace

TEST_F(RocketFixture, ItHitsTheFirstEnemyWithinTwentyPlusItsRadiusWithFiveThousand)
{
    struct Case {
        float offset; // of the enemy's centre from the rocket's path
        bool bHit;
    };
    // Radius 10: the reach is 30.
    for (const Case& c : {Case{29.5f, true}, Case{30.5f, false}}) {
        SCOPED_TRACE(c.offset);
        TargetEnemy* e = makeEnemy({X + 50.0f * (c.bHit ? 1.0f : 3.0f), c.offset, 0.0f}, 10.0f, HEALTH);
        rocket(nullptr, {X, 0.0f, 0.0f});
        const int id = lastFired;
        frames(c.bHit ? 1.0 : 2.0);
        forEachRole([&](NetRole& r) {
            EXPECT_EQ(healthOn(r, e), c.bHit ? HEALTH - enemyTakes(5000) : HEALTH);
            if (c.bHit) {
                EXPECT_EQ(r.lookupObject(id), nullptr) << "it dies on its hit";
            }
        });
        inNextFrame([&] {
            e->destroy();
            if (OvxBase* left = server.lookupObject(id))
                left->destroy();
        });
    }
}

TEST_F(RocketFixture, APlayersBlastWipesEveryEnemyShotAndLeavesTheWideShockwave)
{
    PlayerInfo* p = join();
    enemyShots();
    forEachRole([&](NetRole& r) { ASSERT_EQ(bulletLayerOn(r)->countChildren(), 2); });
    makeEnemy({X + 40.0f, 0.0f, 0.0f}, 10.0f, HEALTH);
    rocket(p, {X, 0.0f, 0.0f});
    frames(0.5);
    forEachRole([&](NetRole& r) {
        EXPECT_EQ(bulletLayerOn(r)->countChildren(), 0);
        EXPECT_EQ(ringsOn(r), &r == &server ? 0u : 3u);
        EXPECT_EQ(controllerOf(r).shakes, &r == &server ? 0 : 1);
    });
    ASSERT_EQ(RecordingShockwave::made.size(), 1u);
    const RecordingShockwave::Made& m = RecordingShockwave::made[0];
    EXPECT_EQ(m.owner, p);
    EXPECT_EQ(m.radius, 1000.0f);
    EXPECT_EQ(m.startDamage, 1000);
    EXPECT_EQ(m.endDamage, 100);
    EXPECT_EQ(m.kind, 2u);
    EXPECT_EQ(m.rate, 0.5f);
    EXPECT_LT(m.position.x, X + 40.0f - 10.0f) << "where the rocket was";
}

TEST_F(RocketFixture, AnOwnerlessRocketStillHitsAndWipesButLeavesNoShockwave)
{
    enemyShots();
    TargetEnemy* e = makeEnemy({X + 40.0f, 0.0f, 0.0f}, 10.0f, HEALTH);
    rocket(nullptr, {X, 0.0f, 0.0f});
    frames(0.5);
    forEachRole([&](NetRole& r) {
        EXPECT_LT(healthOn(r, e), HEALTH);
        EXPECT_EQ(bulletLayerOn(r)->countChildren(), 0);
    });
    EXPECT_TRUE(RecordingShockwave::made.empty());
}

TEST_F(RocketFixture, TwoRocketsBlastingInOneFrameEachWipeAndEachLeaveAWave)
{
    PlayerInfo* p = join();
    enemyShots();
    makeEnemy({X + 40.0f, 0.0f, 0.0f}, 10.0f, HEALTH);
    makeEnemy({X + 40.0f, -100.0f, 0.0f}, 10.0f, HEALTH);
    pending = [&] {
        NetRole::Scope scope(&server);
        for (float y : {0.0f, -100.0f}) {
            auto* r = new BulletRocket;
            bullets::registerBullet(r);
            r->launch(p, {X, y, 0.0f}, 0.0f, 100.0f);
            bullets::finishFiring(r, shotLayer);
        }
    };
    frame();
    frames(0.5);
    EXPECT_EQ(RecordingShockwave::made.size(), 2u);
    forEachRole([&](NetRole& r) {
        EXPECT_EQ(bulletLayerOn(r)->countChildren(), 0);
        EXPECT_EQ(ringsOn(r), &r == &server ? 0u : 6u);
    });
}

TEST(RocketLooks, TheAnimationFrameNeverPassesTheLastSkin)
{
    struct Case {
        float phase;
        int frames;
        int frame;
    };
    const Case cases[] = {{0.0f, 4, 0}, {0.249f, 4, 0}, {0.25f, 4, 1}, {0.9999999f, 4, 3}, {1.0f, 4, 3}, {0.5f, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(BulletRocket::frameOf(c.phase, c.frames), c.frame) << c.phase;
}
