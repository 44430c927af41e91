// The flamethrower's puff on a server and two clients: its burns (every
// overlapping enemy alike, then gone), the damage falling with its age, the
// burn interval at 60 frames a second, and the enemy shots it wipes.
#include "HostileWorld.h"

#include "engine/net/NetRole.h"
#include "game/player/PlayerInfo.h"
#include "game/player/hostile/BulletBolt4.h"
#include "game/player/hostile/BulletFlamethrower.h"

#include <gtest/gtest.h>

namespace {

constexpr float X = -300.0f;
constexpr float Y = -150.0f;
constexpr int HEALTH = 10000;

// What an enemy takes of a burn in this world, which counts no player in
// play: the damage over 0.7.
int enemyTakes(int amount)
{
    return static_cast<int>(static_cast<float>(static_cast<double>(static_cast<float>(amount)) / 0.7));
}

struct FlameFixture : HostileFixture {
    PlayerInfo* player = nullptr;
    void SetUp() override
    {
        HostileFixture::SetUp();
        player = join();
        testFrameStep = 1.0 / 60.0;
    }
    BulletFlamethrower* puff(const Vector3& at)
    {
        PlayerInfo* p = player;
        return fire<BulletFlamethrower>([=](BulletFlamethrower& b) { b.launch(p, at, 0.0f); }, shotLayer);
    }
    int healthOn(NetRole& r, TargetEnemy* e) { return on<TargetEnemy>(r, e)->health; }
};

} // namespace

TEST_F(FlameFixture, AtSixtyFramesTheFirstBurnHitsEveryOverlappingEnemyAlikeAndEndsThePuff)
{
    // Where the puff is at its first burn (40 ahead, radius 17.6).
    TargetEnemy* a = makeEnemy({X + 45.0f, Y, 0.0f}, 10.0f, HEALTH);
    TargetEnemy* b = makeEnemy({X + 40.0f, Y + 20.0f, 0.0f}, 10.0f, HEALTH);
    puff({X, Y, 0.0f});
    const int id = lastFired;
    // The launch frame was the first tick.
    frame();
    forEachRole([&](NetRole& r) { EXPECT_EQ(healthOn(r, a), HEALTH) << "no burn before 0.045 s"; });
    frame();
    // Third tick: 0.05 s, progress 0.1.
    const int burnt = HEALTH - enemyTakes(640);
    forEachRole([&](NetRole& r) {
        EXPECT_EQ(healthOn(r, a), burnt);
        EXPECT_EQ(healthOn(r, b), burnt) << "the same damage for both";
    });
    frame();
    forEachRole([&](NetRole& r) { EXPECT_EQ(r.lookupObject(id), nullptr) << "its first burn was its last"; });
}

TEST_F(FlameFixture, AFirstOverlapHalfwayThroughTheFlightBurnsFourHundred)
{
    // Halfway (0.25 s) the puff is 200 ahead with a radius of 24.
    TargetEnemy* e = makeEnemy({X + 224.0f, Y, 0.0f}, 1.0f, HEALTH);
    puff({X, Y, 0.0f});
    frames(0.3);
    forEachRole([&](NetRole& r) { EXPECT_NEAR(healthOn(r, e), HEALTH - enemyTakes(400), 2); });
}

TEST_F(FlameFixture, AFreshPuffSparesAnEnemyShotTwentyAwayAndAnAgedOneWipesIt)
{
    fire<BulletBolt4>([](BulletBolt4& b) { b.launch({X, Y + 20.0f, 0.0f}, 0.0f, 0.0f); });
    const int startId = lastFired;
    fire<BulletBolt4>([](BulletBolt4& b) { b.launch({X + 400.0f, Y + 20.0f, 0.0f}, 0.0f, 0.0f); });
    const int endId = lastFired;
    puff({X, Y, 0.0f});
    const int puffId = lastFired;
    frames(0.7);
    forEachRole([&](NetRole& r) {
        EXPECT_NE(r.lookupObject(startId), nullptr) << "radius 16 < 20";
        EXPECT_EQ(r.lookupObject(endId), nullptr) << "radius 32 > 20";
        EXPECT_EQ(r.lookupObject(puffId), nullptr) << "its flight is over";
        EXPECT_EQ(controllerOf(r).waveStats.shotsFired, 1) << "the puff is the player's shot";
    });
}
