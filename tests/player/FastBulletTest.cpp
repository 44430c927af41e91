// Fast bullets on a server and two clients: the nearest target on the swept
// segment, the range every machine clips at and the server's removal, the
// whole path of a long frame, ownership and the target lists, the shot
// statistics, the launch's z, the once-a-frame visibility and a bullet
// without a picture.
#include "ShotWorld.h"
#include "engine/core/Packet.h"
#include "engine/core/RuntimeClassManager.h"
#include "game/player/weapons/BulletRules.h"
#include "support/TestSupport.h"
#include "engine/net/NetRole.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/weapons/BulletFast.h"
#include "game/player/weapons/BulletGatling0.h"
#include "game/player/weapons/BulletMachineGun0.h"
#include "game/player/weapons/StreakSkin.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

// A quarter turn, so bullets fly toward +y.
constexpr float UP = std::numbers::pi_v<float> / 2;
// Passed to launch to choose the bullet kind.
const RuntimeClass* const M0 = &BulletMachineGun0::classRecord;
// Away from where the ships fly, so that no ship crashes into the targets.
constexpr float X = -300.0f;

struct FastFixture : ShotFixture {
    // The launch body of an unregistered bullet on the server alone, as
    // inside an every-machine message (nothing is sent).
    void launchHere(BulletFast& b, float speed = 100.0f)
    {
        // Both flags are set only around the call, so local_launch runs as a body on every
        // machine, and they are cleared again so later code is unaffected.
        server.bExecutesOnServer = server.bExecutesOnClient = true;
        b.local_launch(nullptr, {0.0f, 0.0f, 0.0f}, UP, speed);
        server.bExecutesOnServer = server.bExecutesOnClient = false;
    }
};

} // namespace
TEST_F(FastFixture, TheNearerOfTwoEnemiesOnTheSegmentIsHitEvenWhenListedLater)
{
    PlayerInfo* p = join();
    // Listed first, but farther along the flight.
    TargetEnemy* far = makeEnemy({X, -60.0f, 0.0f}, 5.0f, 1000);
    TargetEnemy* near = makeEnemy({X, -80.0f, 0.0f}, 5.0f, 1000);
    // 50 units a frame at 60 fps: the first flown frame sweeps -150 to -100.
    BulletFast* b = launch(M0, p, {X, -150.0f, 0.0f}, UP, 3000.0f);
    ASSERT_NE(b, nullptr);
    frame();
    frame();
    // Read from the server's object; the loop then checks that each copy matches it.
    EXPECT_LT(near->health, 1000);
    forEachRole([&](NetRole& r) {
        SCOPED_TRACE(r.isServer ? "server" : "client");
        EXPECT_EQ(on<TargetEnemy>(r, near)->health, near->health);
        EXPECT_EQ(on<TargetEnemy>(r, far)->health, 1000) << "the bullet stops at its first target";
        EXPECT_EQ(on<BulletFast>(r, b)->range, 65.0f) << "from the muzzle to the near shape's edge";
        EXPECT_EQ(controllerOf(r).waveStats.shotsImpacted, 1);
    });
    // Later frames sweep past the far enemy, which must stay untouched.
    for (int i = 0; i < 4; ++i)
        frame();
    EXPECT_EQ(far->health, 1000) << "a stopped bullet tests nothing";
}

TEST_F(FastFixture, AHitGivesOneRangeOnEveryMachineAndTheServerRemovesThePassedBullet)
{
    PlayerInfo* p = join();
    // The shape's near edge is at 85, so from a muzzle at -200 the range is 285 units.
    makeEnemy({X, 90.0f, 0.0f}, 5.0f, 1000);
    BulletFast* b = launch(M0, p, {X, -200.0f, 0.0f}, UP, 3000.0f);
    ASSERT_NE(b, nullptr);
    const int id = b->objectUID;
    int frames = 0;
    // 99999 marks a bullet that has not hit yet; the loop stops after 20 frames in case it never
    // does.
    while (b->range == 99999.0f && frames < 20) {
        frame();
        ++frames;
    }
    ASSERT_EQ(b->range, 285.0f);
    forEachRole([&](NetRole& r) { EXPECT_EQ(on<BulletFast>(r, b)->range, 285.0f); });
    // Its tail passes the impact point 24 units later: flown 300, then 350.
    EXPECT_EQ(b->travelled, 300.0f);
    EXPECT_FALSE(b->bDead);
    frame();
    // Flown 350: marked dead and destroyed by its layer's walk.
    EXPECT_EQ(server.lookupObject(id), nullptr) << "travelled beyond range + length x scale";
    frame();
    forEachRole([&](NetRole& r) { EXPECT_EQ(r.lookupObject(id), nullptr) << "every machine deletes its copy"; });
}

TEST_F(FastFixture, AClientClipsTheStreakAtItsMuzzleAndAtTheRange)
{
    PlayerInfo* p = join();
    makeEnemy({X, 90.0f, 0.0f}, 5.0f, 1000);
    BulletFast* b = launch(M0, p, {X, -200.0f, 0.0f}, UP, 3000.0f);
    auto* copy = on<BulletFast>(first, b);
    ASSERT_NE(copy, nullptr);
    StreakSkin* s = copy->getStreak();
    EXPECT_EQ(s->shownFront - s->shownRear, 0.0f) << "nothing shows behind the muzzle at launch";
    frame();
    // One frame is 3000/60 = 50 units.
    EXPECT_EQ(s->shownRear, -MACHINE_GUN_LENGTH) << "grown out of the gun after 50 units";
    EXPECT_EQ(s->shownFront, 0.0f);
    while (copy->travelled < 300.0f)
        frame();
    EXPECT_EQ(copy->range, 285.0f);
    // Travelled 300 against a range of 285 leaves the front 15 units inside the target.
    EXPECT_EQ(s->shownFront, -15.0f) << "sunk 15 units into the target";
}

TEST_F(FastFixture, AtTwentyFiveFramesASecondTheWholeFlownPathIsTested)
{
    // A global step of 0.04 s: 3000 × 0.04 = 120 units per frame.
    testFrameStep = 0.04;
    PlayerInfo* p = join();
    // 120 units a frame: the picture's reach (19.2) alone would pass it by.
    TargetEnemy* small = makeEnemy({X, -150.0f, 0.0f}, 2.0f, 1000);
    BulletFast* b = launch(M0, p, {X, -200.0f, 0.0f}, UP, 3000.0f);
    ASSERT_NE(b, nullptr);
    frame();
    EXPECT_LT(small->health, 1000);
    forEachRole([&](NetRole& r) {
        EXPECT_EQ(on<TargetEnemy>(r, small)->health, small->health);
        auto* copy = on<BulletFast>(r, b);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->range, 48.0f);
    });
    // Put back to the default so later tests run at 60 frames a second.
    testFrameStep = 1.0 / 60.0;
}

TEST_F(FastFixture, NothingBehindTheMuzzleIsTested)
{
    PlayerInfo* p = join();
    // The shape spans -35 to -25, wholly behind a muzzle at -20 that points up.
    TargetEnemy* behind = makeEnemy({X, -30.0f, 0.0f}, 5.0f, 1000);
    launch(M0, p, {X, -20.0f, 0.0f}, UP, 3000.0f);
    frame();
    frame();
    EXPECT_EQ(behind->health, 1000);
}

TEST_F(FastFixture, OwnershipChoosesTheListAndAnOwnerlessBulletSkipsAnIntangibleShip)
{
    PlayerInfo* p = join();
    untilFree(p);
    PlayerObject* ship = p->getShip();
    // The wreck's show needs pictures this world lacks.
    forEachRole([&](NetRole& r) { controllerOf(r).effectsLayer = nullptr; });
    const Vector3 below = ship->position - Vector3(0.0f, 100.0f, 0.0f);
    // A player's bullet passes the ship.
    BulletFast* own = launch(M0, p, below, UP, 3000.0f);
    frames(0.1);
    EXPECT_EQ(own->range, 99999.0f) << "a player's bullet never hits a ship";
    onServer([&] { ship->setIntangible(true); });
    frame();
    BulletFast* skipped = launch(M0, nullptr, below, UP, 3000.0f);
    frames(0.1);
    EXPECT_EQ(skipped->range, 99999.0f) << "the ship's owner is intangible";
    onServer([&] { ship->setIntangible(false); });
    frame();
    BulletFast* hits = launch(M0, nullptr, below, UP, 3000.0f);
    ASSERT_NE(hits, nullptr);
    const int id = hits->objectUID;
    // At most six frames; the loop ends on the first frame with a range.
    for (int i = 0; i < 6 && hits->range == 99999.0f; ++i)
        frame();
    // The hit frame: no machine has removed it yet.
    ASSERT_EQ(server.lookupObject(id), hits);
    EXPECT_LT(hits->range, 99999.0f) << "a tangible ship is hit";
    forEachRole([&](NetRole& r) {
        auto* copy = on<BulletFast>(r, hits);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->range, hits->range);
    });
}

TEST_F(FastFixture, APlayersBulletCountsOneShotAtItsLaunchAndAnOwnerlessOneNone)
{
    PlayerInfo* p = join();
    // Launched at z 50 to check that the copies fly at z 0.
    launch(M0, p, {X, -200.0f, 50.0f}, UP, 3000.0f);
    forEachRole([&](NetRole& r) { EXPECT_EQ(controllerOf(r).waveStats.shotsFired, 1); });
    BulletFast* enemyShot = launch(M0, nullptr, {X, -200.0f, 50.0f}, UP, 3000.0f);
    forEachRole([&](NetRole& r) {
        // Still 1: the ownerless launch added nothing.
        EXPECT_EQ(controllerOf(r).waveStats.shotsFired, 1);
        EXPECT_EQ(on<BulletFast>(r, enemyShot)->position.z, 0.0f) << "z never travels";
    });
}

TEST_F(FastFixture, TheOffScreenTestRunsOncePerFrameAndKeepsItsResultWhileHidden)
{
    NetRole::Scope scope(&server);
    int calls = 0;
    struct Counting : BulletMachineGun0 {
        int* calls = nullptr;
        // The test result copies bShown and is counted, so the test can see both how often the
        // check runs and what it decided.
        void calcVisibility() override
        {
            ++*calls;
            bVisible = bShown;
        }
        bool bShown = true;
    } c;
    c.calls = &calls;
    launchHere(c);
    // Starting a new frame number allows one check in that frame.
    ++engine.frameNumber;
    c.tick(0.0, 0.01);
    // A second tick in the same frame reuses the result.
    c.tick(0.0, 0.01);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(c.bDead);
    c.bShown = false;
    c.bHidden = true;
    ++engine.frameNumber;
    c.tick(0.0, 0.01);
    EXPECT_EQ(calls, 1) << "a hidden bullet keeps its last result";
    EXPECT_FALSE(c.bDead);
    c.bHidden = false;
    // The hidden tick did not spend this frame's check, so unhiding in the same frame runs it;
    // bShown is false and the bullet dies.
    c.tick(0.0, 0.01);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(c.bDead);
}

TEST_F(FastFixture, ABulletWithoutAPictureHasNoLengthAndDrawsNothing)
{
    NetRole::Scope scope(&server);
    BulletFast bare;
    EXPECT_EQ(bare.getPictureLength(), 0.0f);
    EXPECT_EQ(bare.pSkin, nullptr);
    launchHere(bare, 3000.0f);
    ++engine.frameNumber;
    bare.tick(0.0, 0.02);
    // At 3000 units/s, 0.02 s gives 60 units, with no picture reach added.
    EXPECT_EQ(bare.testedLength(0.02), 60.0f) << "the flown path alone";
    BulletGatling0 g;
    EXPECT_EQ(g.getPictureLength(), GATLING_LENGTH);
    EXPECT_NE(g.pSkin, nullptr);
}

TEST_F(FastFixture, AnOwnerlessBulletTheServerSpawnsReachesTheClientsAndFliesThere)
{
    // Made by server code inside a frame, as an enemy's attack is: the
    // clients learn of it by the spawn.
    BulletFast* b = nullptr;
    // Runs inside the next frame through pending, so the clients receive the bullet as a spawn and
    // not through a launch call.
    pending = [&] {
        NetRole::Scope scope(&server);
        b = new BulletMachineGun0;
        bullets::registerBullet(b);
        b->launch(nullptr, {X, -200.0f, 0.0f}, UP, 1000.0f);
        bullets::finishFiring(b, shotLayer);
    };
    // Five frames give the spawn time to arrive and the copies time to fly.
    for (int i = 0; i < 5; ++i)
        frame();
    forEachRole([&](NetRole& r) {
        auto* copy = on<BulletFast>(r, b);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->position.y, b->position.y);
        EXPECT_EQ(copy->speed, 1000.0f);
    });
    EXPECT_EQ(first.link->state, PipeLink::CONNECTED);
}

TEST_F(FastFixture, TheLaunchCallRefusesAnOwnerThatIsNoPlayer)
{
    PlayerInfo* p = join();
    untilFree(p);
    BulletFast* b = launch(M0, p, {X, -200.0f, 0.0f}, UP, 1000.0f);
    ASSERT_NE(b, nullptr);
    PipeClient& client = first;
    Packet pk(Packet::NETWORK, 64);
    writeCode(pk, NetRole::RPCCALL);
    // This registered call class is the bullet's launch call; the packet names the ship as owner
    // and then carries four floats.
    const RuntimeClass* cls = RuntimeClassManager::getInstance()->findByName(L"_acbeec2d");
    ASSERT_NE(cls, nullptr);
    pk.doClassID(cls);
    int target = b->objectUID;
    pk.doUInt(target);
    OvxBase* ship = p->getShip();
    pk.doPointer2(ship);
    float values[4] = {0.0f, 0.0f, 0.0f, 10.0f};
    for (float& v : values)
        pk.doFloat(v);
    client.link->toClient.push_back(contentOf(pk));
    client.tick(0, 0);
    // The message is refused: the client drops its link and leaves the bullet's owner and position
    // as they were.
    EXPECT_EQ(client.link->state, PipeLink::DROPPED) << "a client whose server sends it leaves";
    EXPECT_EQ(on<BulletFast>(client, b)->getPlayerOwnerObject(), on(client, p)) << "never run";
    EXPECT_NE(on<BulletFast>(client, b)->position.y, 0.0f);
    // Reconnected so teardown sees a live link.
    client.link->state = PipeLink::CONNECTED;
}
