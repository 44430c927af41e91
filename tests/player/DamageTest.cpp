// The damage road on a server and two clients: a test bolt against an
// enemy and a ship, the statistics and damage dealt it counts on every
// machine, sources that stay through their hits, and the hit calls'
// arguments from the wire.
#include "FiringWorld.h"
#include "GameFixture.h"
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "game/objects/CollisionShape.h"
#include "game/player/Outlet.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// Every machine launches a bolt under the root.
class LaunchBoltCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    LaunchBoltCall() : RPC(true, true, false) {}
    // The fields go onto the packet after the base RPC's in this order, and that order is the
    // message's layout on every receiver.
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doPointer2(owner);
        p.doFloat(x);
        p.doFloat(y);
        p.doInt(damage);
        p.doBool(bDies);
        p.doBool(bCounts);
    }
    // The bolt is created under the call's target (server.root in launch below), and z is fixed at
    // 0 because only x and y are sent.
    void execute() override { TestBolt::launch(target, owner, Vector3(x, y, 0.0f), damage, bDies, bCounts); }
    OvxBase* owner = nullptr;
    float x = 0.0f, y = 0.0f;
    int damage = 1;
    bool bDies = true, bCounts = true;
};
OVX_DEFINE_CLASS(LaunchBoltCall, RPC)

struct DamageFixture : GameFixture {
    // A member, so the test gun kind is installed for the whole fixture and the previous maker
    // returns when the fixture is destroyed.
    TestGunInstalled installed;
    PlayerInfo* p = nullptr;

    void SetUp() override
    {
        GameFixture::SetUp();
        // The gun's and the bolt's tallies are static and would otherwise carry over from earlier
        // tests.
        TestGun::reset();
        TestBolt::hits.clear();
        TestBolt::lastHitPoints.clear();
        p = join();
        untilFree(p);
    }
    TargetEnemy* makeEnemy(int health)
    {
        TargetEnemy* e = nullptr;
        onServer([&] {
            e = new TargetEnemy;
            // Registered before init so the enemy has its id when it adds its shape; replication
            // is posted before linking it under the root.
            server.registerObject(e, 0);
            e->init();
            e->setHealth(health, -1);
            e->netPostReplicateAll();
            server.root->netAddChild(e);
        });
        frame();
        return e;
    }
    // Launched by the server at the start of the next frame (as its own
    // code would inside the frame); that frame runs.
    TestBolt* launch(OvxBase* owner, const Vector3& at, int damage, bool bDies = true, bool bCounts = true)
    {
        // Taken before the call runs: the bolt is the next object the server registers, so the id
        // finds it after the frame.
        const int id = server.nextObjectUID;
        pending = [=, this] {
            NetRole::Scope scope(&server);
            LaunchBoltCall m;
            m.owner = owner;
            m.x = at.x;
            m.y = at.y;
            m.damage = damage;
            m.bDies = bDies;
            m.bCounts = bCounts;
            m.call(server.root);
        };
        frame();
        // Null if the id was not given to a TestBolt.
        return dynamic_cast<TestBolt*>(server.lookupObject(id));
    }
    void beforeFrame() override
    {
        GameFixture::beforeFrame();
        // exchange empties pending before calling it, so each launch runs exactly once even if the
        // call sets a new pending.
        if (pending)
            std::exchange(pending, nullptr)();
    }
    std::function<void()> pending;
    const WaveStatistics& statsOn(NetRole& r) { return controllerOf(r).waveStats; }
    // operator[] inserts 0 for a role that has had no hit yet.
    int hitsOn(NetRole& r) { return TestBolt::hits[&r]; }
};

} // namespace

TEST_F(DamageFixture, APlayersHitCountsOnEveryMachineOnceAndCreditsTheDamageDealt)
{
    TargetEnemy* e = makeEnemy(100);
    onServer([&] { p->getShip()->setWeapon(TestGun::TYPE, 0); });
    frame();
    holdKey(GameConfiguration::KEY_FIRE, true);
    // Two frames are shorter than the 0.35 s fire interval, so exactly one shot follows.
    frame();
    frame();
    holdKey(GameConfiguration::KEY_FIRE, false);
    ASSERT_EQ(TestGun::shotTimes.size(), 1u);
    // The bolt is the last object the server registered for that shot.
    const int boltId = server.nextObjectUID - 1;
    forEachRole([&](NetRole& r) {
        EXPECT_EQ(statsOn(r).shotsFired, 1);
        EXPECT_NE(r.lookupObject(boltId), nullptr);
    });
    frames(1.0);
    forEachRole([&](NetRole& r) {
        SCOPED_TRACE(&r == &server ? "server" : "client");
        EXPECT_EQ(hitsOn(r), 1) << "local_hit once per hit";
        EXPECT_EQ(statsOn(r).shotsImpacted, 1);
        auto* copy = on<TargetEnemy>(r, e);
        ASSERT_NE(copy, nullptr);
        EXPECT_LT(copy->health, 100);
        EXPECT_EQ(on(r, p)->damageDealt, 100 - copy->health) << "what the target's damage rule returned";
        EXPECT_EQ(r.lookupObject(boltId), nullptr) << "the bolt ended at its hit";
    });
}

TEST_F(DamageFixture, AnEnemysHitOnAShipChangesNoStatistic)
{
    PlayerObject* ship = p->getShip();
    // A null owner makes this an enemy's bolt.
    TestBolt* bolt = launch(nullptr, ship->position, 1);
    ASSERT_NE(bolt, nullptr);
    onServer([&] { bolt->hitAt(ship->getHitShape(), ship->position); });
    frame();
    forEachRole([&](NetRole& r) {
        EXPECT_EQ(shipOn(r, p)->state, PlayerObject::KILLED);
        EXPECT_EQ(statsOn(r).shotsFired, 0);
        EXPECT_EQ(statsOn(r).shotsImpacted, 0);
        EXPECT_EQ(on(r, p)->damageDealt, 0);
        EXPECT_EQ(hitsOn(r), 1);
    });
}

TEST_F(DamageFixture, ASourceThatOutlivesItsHitsHitsAgainAndALaunchThatIsNoShotCountsNone)
{
    TargetEnemy* e = makeEnemy(1000);
    // Launched at (0, 150), where the enemy stands, with bDies and bCounts both false, so it stays
    // inside the shape and hits again every frame.
    TestBolt* beam = launch(p, Vector3(0.0f, 150.0f, 0.0f), 1, false, false);
    frames(0.1);
    forEachRole([&](NetRole& r) {
        EXPECT_NE(r.lookupObject(beam->objectUID), nullptr) << "still there";
        EXPECT_GE(hitsOn(r), 2);
        EXPECT_EQ(hitsOn(r), hitsOn(server));
        EXPECT_EQ(statsOn(r).shotsFired, 0);
        // Each hit still counts as an impact even though no shot was counted as fired.
        EXPECT_EQ(statsOn(r).shotsImpacted, hitsOn(server));
        EXPECT_EQ(on<TargetEnemy>(r, e)->health, e->health);
    });
    // An Outlet's defaults are the opposite of a bare DamageSource's for dying on hit and counting
    // as a shot.
    Outlet outlet;
    EXPECT_FALSE(outlet.bDiesOnHit);
    EXPECT_FALSE(outlet.bCountsAsShot);
    EXPECT_EQ(outlet.damage, 1);
    EXPECT_EQ(outlet.damageKind, 0u);
    DamageSource source;
    EXPECT_TRUE(source.bDiesOnHit);
    EXPECT_TRUE(source.bCountsAsShot);
}

TEST_F(DamageFixture, AFlyingBoltHitsAtTheServersPointOnEveryMachine)
{
    // The server finds the hit after the bolt's move; a client runs the
    // hit before its copy moves in that frame, a frame's flight behind.
    makeEnemy(1000);
    TestBolt* bolt = launch(p, Vector3(0.0f, 100.0f, 0.0f), 1);
    ASSERT_NE(bolt, nullptr);
    // Bounded at 60 frames in case the bolt never reaches the enemy.
    for (int i = 0; i < 60 && hitsOn(server) == 0; ++i)
        frame();
    ASSERT_EQ(hitsOn(server), 1);
    const Vector3 at = TestBolt::lastHitPoints[&server];
    EXPECT_GT(at.y, 100.0f) << "where the server's bolt had flown to";
    // The point is already quantized, so the server acts on the same value its clients receive.
    EXPECT_EQ(at.y, Packet::quantizeFloat(at.y)) << "the server acts on the point it sends";
    forEachRole([&](NetRole& r) {
        ASSERT_EQ(hitsOn(r), 1);
        EXPECT_EQ(TestBolt::lastHitPoints[&r].x, at.x);
        EXPECT_EQ(TestBolt::lastHitPoints[&r].y, at.y) << "the server's point, not this machine's bolt";
    });
}

// Hand-built call packets carry the enemy object where a shape belongs; the client must refuse
// them, drop its link and apply no hit.
TEST_F(DamageFixture, TheHitCallsTakeOnlyAShape)
{
    TargetEnemy* e = makeEnemy(100);
    TestBolt* bolt = launch(p, Vector3(0.0f, -200.0f, 0.0f), 1);
    ASSERT_NE(bolt, nullptr);
    struct Case {
        const char* what;
        const wchar_t* cls;
        bool bPoint;
    };
    const Case cases[] = {{"the hit", L"_2c7607a4", false}, {"the point hit", L"_22168979", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Layout: message code, call class, target id, the shape pointer and, for the point
        // variant only, x and y.
        Packet pk(Packet::NETWORK, 64);
        writeCode(pk, NetRole::RPCCALL);
        const RuntimeClass* cls = RuntimeClassManager::getInstance()->findByName(c.cls);
        ASSERT_NE(cls, nullptr);
        pk.doClassID(cls);
        int target = bolt->objectUID;
        pk.doUInt(target);
        OvxBase* notAShape = e; // the enemy itself
        pk.doPointer2(notAShape);
        if (c.bPoint) {
            float x = 0.0f, y = 150.0f;
            pk.doFloat(x);
            pk.doFloat(y);
        }
        // Queued as if from the server, and one tick of the client reads it.
        first.link->toClient.push_back(contentOf(pk));
        first.tick(0, 0);
        EXPECT_EQ(first.link->state, PipeLink::DROPPED);
        EXPECT_EQ(hitsOn(first), 0);
        EXPECT_EQ(on<TargetEnemy>(first, e)->health, 100);
        // Reconnecting lets the next case's packet be read.
        first.link->state = PipeLink::CONNECTED;
    }
}

TEST_F(DamageFixture, AScriptedFlightWithFireKeepsEveryMachineInStep)
{
    makeEnemy(60);
    makeEnemy(60);
    // Power level 2, which the final check expects on every machine.
    onServer([&] { p->getShip()->setWeapon(TestGun::TYPE, 2); });
    frame();
    struct Step {
        int action;
        double seconds;
    };
    const Step steps[] = {{GameConfiguration::KEY_RIGHT, 0.4}, {GameConfiguration::KEY_LEFT, 0.8},
                          {GameConfiguration::KEY_UP, 0.3}, {GameConfiguration::KEY_DOWN, 0.5}};
    // Fire stays held through every step, giving 3.2 s of turns and pauses together.
    holdKey(GameConfiguration::KEY_FIRE, true);
    for (const Step& s : steps) {
        holdKey(s.action, true);
        frames(s.seconds);
        holdKey(s.action, false);
        frames(0.3);
    }
    holdKey(GameConfiguration::KEY_FIRE, false);
    // Gives the bolts still in flight time to hit the enemies or leave the screen before the
    // tallies are compared.
    frames(1.5);
    EXPECT_GT(statsOn(server).shotsFired, 4);
    EXPECT_GT(statsOn(server).shotsImpacted, 0);
    forEachRole([&](NetRole& r) {
        EXPECT_EQ(statsOn(r).shotsFired, statsOn(server).shotsFired);
        EXPECT_EQ(statsOn(r).shotsImpacted, statsOn(server).shotsImpacted);
        EXPECT_EQ(on(r, p)->damageDealt, p->damageDealt);
        // Heat must match exactly, so the clients reproduce the server's fire timing.
        EXPECT_EQ(shipOn(r, p)->heat, p->getShip()->heat);
        EXPECT_EQ(shipOn(r, p)->getPowerLevel(), 2);
    });
}
