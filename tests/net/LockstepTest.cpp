// A server and two clients in one process, joined by the in-process pipe.
// After every frame each joined client holds the server's world: the same
// ids and classes, the same tree, states and values, and the same replicated
// generator.
#include "RootDrones.h"
#include "support/Lockstep.h"

#include "engine/core/PrivateRandom.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "engine/core/SystemUtils.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct NetLockstepFixture : LockstepFixture {
    static Drone* drone(NetRole& role, int index) { return droneUnderRoot(role, index); }
};

} // namespace

TEST_F(NetLockstepFixture, RolesAgreeThroughSpawnsCopiesCallsStatesDeletesAndReseeds)
{
    server.connect(first);
    frame(); // accepted: initial state, then the reseed
    ASSERT_FALSE(first.bFirstPayload);
    EXPECT_EQ(server.root->firstChild, nullptr);

    // Every-machine creation with replicated draws.
    onServer([&] { static_cast<TestRoot*>(server.root)->spawnDrones(3); });
    frame();
    ASSERT_NE(drone(first, 2), nullptr);
    EXPECT_EQ(drone(first, 2)->buddy, drone(first, 1));

    // An object the server makes alone: a spawn, then calls to set it up.
    onServer([&] {
        Drone* d = new Drone;
        server.registerObject(d, 0);
        d->setHp(77);
        server.root->netAddChild(d);
    });
    frame();
    EXPECT_EQ(drone(first, 3)->hp, 77);

    // Timed states: at once, counted down by the server, and at once on the
    // server only.
    onServer([&] {
        drone(server, 0)->setState(5, 0.0);
        drone(server, 1)->setState(6, 0.5);
        drone(server, 2)->setState(7, -1.0);
    });
    frame();
    EXPECT_EQ(drone(first, 0)->state, 5);
    EXPECT_EQ(drone(first, 0)->stateChanges, 1);
    EXPECT_EQ(drone(first, 1)->stateGoto, 6);
    EXPECT_GT(drone(first, 1)->stateLeft, 999990.0);
    EXPECT_EQ(drone(first, 2)->state, 7);
    for (int i = 0; i < 40; ++i)
        frame(); // the server's countdown ends and replicates the state
    EXPECT_EQ(drone(first, 1)->state, 6);

    // A client's request on its own drone, answered by the server on every
    // machine.
    server.setOwner(drone(server, 0), first.link->serverEnd.get());
    {
        NetRole::Scope scope(&first);
        drone(first, 0)->boost(10);
    }
    const int hpBefore = drone(server, 0)->hp;
    frame(); // the request travels
    frame(); // the answer travels
    EXPECT_EQ(drone(server, 0)->hp, hpBefore + 10);

    // A second client joins a world in motion.
    server.connect(second);
    onServer([&] { static_cast<TestRoot*>(server.root)->spawnDrones(2); });
    frame();
    ASSERT_FALSE(second.bFirstPayload);
    for (const auto& entry : second.objectMap) {
        if (auto* d = dynamic_cast<Drone*>(entry.second)) {
            EXPECT_EQ(d->postSpawns, 1) << "netPostSpawn once per object after the first payload";
        }
    }
    EXPECT_EQ(static_cast<TestRoot*>(second.root)->players, 2);

    // Networked deletes, one from per-frame code and one inside an
    // every-machine call (the children of a drone).
    onServer([&] {
        Drone* parent = drone(server, 3);
        Drone* child = new Drone;
        server.registerObject(child, 0);
        parent->netAddChild(child);
    });
    frame();
    onServer([&] {
        drone(server, 2)->destroy();
        // The drone made alone above is the third now; its child goes.
        drone(server, 2)->netDeleteChildren();
    });
    frame();

    // Reparenting and a reseed by hand.
    onServer([&] {
        Drone* a = drone(server, 0);
        Drone* b = drone(server, 1);
        server.root->netRemoveChild(b);
        a->netAddChild(b);
        server.root->reseedRandom(99);
        static_cast<TestRoot*>(server.root)->spawnDrones(1);
    });
    frame();
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(server.objectMap.size(), first.objectMap.size());
    EXPECT_EQ(server.objectMap.size(), second.objectMap.size());
}

TEST_F(NetLockstepFixture, SetStateFollowsTheServerOnEveryMachine)
{
    server.connect(first);
    frame();
    onServer([&] { static_cast<TestRoot*>(server.root)->spawnDrones(1); });
    frame();
    Drone* s = drone(server, 0);
    Drone* c = drone(first, 0);
    ASSERT_NE(c, nullptr);

    constexpr double SKIP = 1e9;
    struct Step {
        const char* what;
        int state;
        double duration;
        int serverState, serverChanges;
        double serverLeft; // right after the call, before any tick; SKIP: not checked
        int clientState, clientGoto, clientChanges;
        bool bClientWaits; // the client's countdown is the long wait
    };
    const Step steps[] = {
        {"state 0 at once on a fresh object: nothing", 0, 0.0, 0, 0, 0.0, 0, 0, 0, false},
        {"state 5 at once", 5, 0.0, 5, 1, 0.0, 5, 5, 1, false},
        {"state 6 in 2 s", 6, 2.0, 5, 1, 2.0, 5, 6, 1, true},
        {"state 6 again: nothing", 6, 3.0, 5, 1, SKIP, 5, 6, 1, true},
        {"state 7 at once on the server only", 7, -1.0, 7, 2, -1.0, 7, 7, 1, true},
        {"the duration the sender keeps is its float", 8, 0.1, 7, 2, static_cast<double>(0.1f), 7, 8, 1, true},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        onServer([&] { s->setState(st.state, st.duration); });
        EXPECT_EQ(s->state, st.serverState);
        EXPECT_EQ(s->stateChanges, st.serverChanges);
        if (st.serverLeft != SKIP) {
            EXPECT_EQ(s->stateLeft, st.serverLeft);
        }
        frame();
        EXPECT_EQ(c->state, st.clientState);
        EXPECT_EQ(c->stateGoto, st.clientGoto);
        EXPECT_EQ(c->stateChanges, st.clientChanges);
        if (st.bClientWaits) {
            EXPECT_GT(c->stateLeft, 999990.0);
        }
    }
}

TEST_F(NetLockstepFixture, AClientThatBreaksTheRulesIsDroppedAndTheOthersGoOn)
{
    server.connect(first);
    server.connect(second);
    frame();
    onServer([&] { static_cast<TestRoot*>(server.root)->spawnDrones(1); });
    frame();
    // The first client sends a call only the server may make.
    Packet p(Packet::NETWORK, 16);
    writeCode(p, NetRole::RPCCALL);
    const RuntimeClass* setHp = RuntimeClassManager::getInstance()->findByName(L"SetHpCall");
    p.doClassID(setHp);
    int id = drone(first, 0)->objectUID;
    int hp = 1000;
    p.doUInt(id);
    p.doInt(hp);
    first.link->toServer.push_back(contentOf(p));
    server.tick(0, 0);
    EXPECT_EQ(first.link->state, PipeLink::DROPPED);
    EXPECT_EQ(static_cast<TestRoot*>(server.root)->players, 1);
    EXPECT_NE(drone(server, 0)->hp, 1000);
    second.tick(0, 0);
    expectLockstep(second);
}

namespace {

// A fixture made outside the test framework's run, as it makes each test's.
struct MadeLockstepFixture : LockstepFixture {
    void TestBody() override {}
};

} // namespace

// The server's first object id is drawn from the private generator as the
// role is made: a test's ids do not depend on the tests run before it in
// the same process.
TEST(LockstepFixtureTest, TheServerStartsAtTheSameIdWhereverTheLastTestLeftTheGenerator)
{
    std::vector<int> starts;
    for (uint32_t leftOver : {0u, 1u, 12345u, 0xDEADBEEFu}) {
        privateRandomSeed = leftOver;
        MadeLockstepFixture fixture;
        starts.push_back(fixture.server.nextObjectUID);
    }
    for (int start : starts)
        EXPECT_EQ(start, starts.front());
}

TEST_F(NetLockstepFixture, AJoinRoundsEveryMachineToTheCopyTheJoinerReads)
{
    server.connect(first);
    frame();
    onServer([&] { static_cast<TestRoot*>(server.root)->spawnDrones(3); });
    frame();
    // A countdown under way when the second client joins.
    onServer([&] { drone(server, 0)->setState(6, 0.5); });
    frame();
    float exact[3];
    bool bAnyLost = false;
    for (int i = 0; i < 3; ++i) {
        exact[i] = drone(server, i)->x;
        bAnyLost |= Packet::quantizeFloat(exact[i]) != exact[i];
    }
    ASSERT_TRUE(bAnyLost) << "the drones' x must lose bits as 16-bit floats";

    server.connect(second);
    frame();
    ASSERT_FALSE(second.bFirstPayload);
    for (int i = 0; i < 3; ++i)
        for (NetRole* role : {static_cast<NetRole*>(&server), static_cast<NetRole*>(&first),
                              static_cast<NetRole*>(&second)})
            EXPECT_EQ(drone(*role, i)->x, Packet::quantizeFloat(exact[i])) << "drone " << i;
    EXPECT_EQ(drone(server, 0)->stateGoto, 6) << "the server's countdown runs on";
    EXPECT_GT(drone(server, 0)->stateLeft, 0.0);
    for (int f = 0; f < 30; ++f)
        frame();
    for (NetRole* role :
         {static_cast<NetRole*>(&server), static_cast<NetRole*>(&first), static_cast<NetRole*>(&second)})
        EXPECT_EQ(drone(*role, 0)->state, 6);
}
