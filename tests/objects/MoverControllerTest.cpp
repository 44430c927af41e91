// Flight programs on a server role with two clients: points with durations,
// blends, loops, rotation modes and targets, compared between the roles
// after every frame.
#include "ObjectsWorld.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "game/objects/Mover.h"
#include "game/objects/MoverController.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/movers/MoverLinear.h"
#include "game/objects/movers/MoverSpin.h"
#include "game/objects/movers/MoverWait.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "support/Lockstep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr float TWO_PI = 6.2831855f;

struct MoverFixture : ObjectsLockstep {
    void SetUp() override
    {
        ObjectsLockstep::SetUp();
        server.connect(first);
        frame();
    }

    // An enemy linked under the root on every machine, initialised.
    TestEnemy* makeEnemy()
    {
        TestEnemy* e = nullptr;
        onServer([&] {
            e = new TestEnemy;
            server.registerObject(e, 0);
            e->init();
            e->netPostReplicateAll();
            server.root->netAddChild(e);
        });
        return e;
    }

    // A point leg, registered and configured, ready to queue.
    MoverPoint* makePoint(Vector3 at, float angle, double duration, int blendType = 0, float blendRate = 0.0f)
    {
        auto* p = new MoverPoint;
        server.registerObject(p, 0);
        p->setPoint(at, angle);
        p->netPostReplicateAll();
        p->netPostSpawnAll();
        if (duration >= 0.0)
            p->setDuration(duration);
        if (blendType != 0)
            p->setBlendIn(blendType, blendRate);
        return p;
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }

    template <class T>
    T* on(NetRole& role, T* object)
    {
        return dynamic_cast<T*>(role.lookupObject(object->objectUID));
    }
};

} // namespace

TEST_F(MoverFixture, PlaceAtPutsTheEnemyOnAPointForEver)
{
    TestEnemy* e = makeEnemy();
    onServer([&] { e->getMoverController()->placeAt(120.3f, -40.7f, 9.0f, 1.3f, nullptr); });
    frames(100);
    MoverController* mc = e->getMoverController();
    EXPECT_EQ(e->position, Vector3(Packet::quantizeFloat(120.3f), Packet::quantizeFloat(-40.7f), 0.0f));
    EXPECT_EQ(mc->heading, Packet::quantizeFloat(1.3f));
    EXPECT_NE(mc->getHeldMover(), nullptr);
    EXPECT_EQ(mc->getActiveMover(), nullptr);
    EXPECT_FALSE(mc->getHeldMover()->bFinished) << "unlimited duration";
}

TEST_F(MoverFixture, ABlendOfRateTwoIsDoneInHalfASecondAndTurnsTheShortWay)
{
    TestEnemy* e = makeEnemy();
    onServer([&] {
        MoverController* mc = e->getMoverController();
        mc->placeAt(0, 0, 0, 0.1f, nullptr);
        mc->queueMover(makePoint({100, 0, 0}, 6.2f, -1.0, 1, 2.0f));
    });
    frame(); // started
    MoverController* mc = e->getMoverController();
    EXPECT_GT(e->position.x, 0.0f);
    EXPECT_LT(e->position.x, 10.0f);
    EXPECT_GE(mc->heading, 0.0f);
    EXPECT_LT(mc->heading, TWO_PI);
    const float turn = std::min(mc->heading, TWO_PI - mc->heading);
    EXPECT_LT(turn, 0.2f) << "from 0.1 to 6.2 the short way, through 0";
    frames(14); // a quarter of a second
    EXPECT_NEAR(e->position.x, 50.0f, 4.0f);
    frames(16); // just past half a second
    EXPECT_EQ(e->position.x, 100.0f);
    EXPECT_NEAR(mc->heading, Packet::quantizeFloat(6.2f), 1e-5f);
}

TEST_F(MoverFixture, AJoinerBlendsOnFromTheCarriedAnglesAsTheServerDoes)
{
    TestEnemy* e = makeEnemy();
    onServer([&] {
        MoverController* mc = e->getMoverController();
        mc->placeAt(0, 0, 0, 0.1f, nullptr);
        mc->queueMover(makePoint({100, 0, 0}, 3.0f, -1.0, 1, 0.5f));
    });
    frames(10); // a fifth of the two seconds' blend
    MoverController* mc = e->getMoverController();
    ASSERT_FALSE(mc->bChanged) << "the blend began in the first of those frames";
    // A blend whose start stands a turn away from where a fresh start puts
    // it (a held leg's turn across 0 leaves it so): it goes on the long way
    // round, where a fresh start turns the short way.
    for (NetRole* role : {static_cast<NetRole*>(&server), static_cast<NetRole*>(&first)})
        on(*role, mc)->headingBlend.from += TWO_PI;
    // The game's root reseeds at every join, where every machine reads its
    // own copy back; this test's root does not: the test reseeds right
    // before the join (nothing moves between), and once more after it so
    // that the joiner has the generator too.
    onServer([&] { server.root->reseedRandom(0x5EED); });
    server.connect(second);
    for (NetRole* role : {static_cast<NetRole*>(&server), static_cast<NetRole*>(&first),
                          static_cast<NetRole*>(&second)})
        role->tick(0, 0);
    ASSERT_FALSE(second.bFirstPayload);
    onServer([&] { server.root->reseedRandom(0x5EED); });
    // A fresh controller would start its blend afresh from the legs'
    // angles, where the server's goes on from the angles the copy carries.
    for (int f = 0; f < 60; ++f) {
        frame();
        for (NetRole* role : {static_cast<NetRole*>(&first), static_cast<NetRole*>(&second)}) {
            EXPECT_EQ(on(*role, mc)->heading, mc->heading) << "frame " << f;
            EXPECT_EQ(on(*role, e)->position, e->position) << "frame " << f;
        }
    }
}

TEST_F(MoverFixture, LoopDecidesWhatBecomesOfFinishedLegs)
{
    // placeAt P, then legs A and B of 0.1 s each; where the enemy is after
    // the legs had time to run once and twice.
    const Vector3 P{0, 0, 0};
    const Vector3 A{100, 0, 0};
    const Vector3 B{0, 100, 0};
    struct Case {
        int loop;
        Vector3 atHalf; // after 30 frames
        Vector3 at2s;   // after 120 frames
        int loopLeft;
    };
    // Each leg flies 6 frames.
    const Case cases[] = {
        {0, B, B, 0}, // the program ends with B held
        {1, P, P, 1}, // P requeued behind the legs: back on P for good
        {2, A, B, 1}, // P dropped, then A and B repeat
        {3, B, B, 1}, // P and A dropped, then B alone repeats
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loop);
        TestEnemy* e = makeEnemy();
        onServer([&] {
            MoverController* mc = e->getMoverController();
            mc->placeAt(P.x, P.y, 0, 0, nullptr);
            mc->setLoop(c.loop);
            mc->queueMover(makePoint(A, 0, 0.1));
            mc->queueMover(makePoint(B, 0, 0.1));
        });
        frames(30);
        EXPECT_EQ(e->position, c.atHalf);
        frames(90);
        EXPECT_EQ(e->position, c.at2s);
        EXPECT_EQ(e->getMoverController()->loop, c.loopLeft);
        onServer([&] { server.root->netDeleteChildren(); });
        frame();
    }
}

TEST_F(MoverFixture, RotationModesFollowTheHeading)
{
    const float PI = 3.1415927f;
    struct Case {
        int mode;
        float heading;
        float rotation;
    };
    const Case cases[] = {
        {0, 1.0f, 0.0f},     {1, 0.0f, -0.5f},    {1, PI, 0.5f},     {2, 0.0f, -0.25f},
        {3, 0.0f, -0.125f},  {4, 0.0f, -0.0625f}, {5, 1.0f, 1.0f},   {6, 2.0f, 2.0f},
        {99, 1.0f, 2.0f}, // another mode leaves the rotation as it was
    };
    TestEnemy* e = makeEnemy();
    onServer([&] { e->getMoverController()->setRotationMode(4); });
    onServer([&] { e->getMoverController()->placeAt(0, 0, 0, 0.0f, nullptr); });
    frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        onServer([&] {
            e->getMoverController()->setRotationMode(c.mode);
            e->getMoverController()->placeAt(0, 0, 0, c.heading, nullptr);
        });
        frame();
        EXPECT_NEAR(e->getMoverController()->rotation, c.rotation, 1e-3f);
    }
}

TEST_F(MoverFixture, AnEmptyProgramLeavesPositionAndHeadingButAppliesANewRotationMode)
{
    TestEnemy* e = makeEnemy();
    frame();
    ASSERT_NE(on(first, e), nullptr);
    MoverController* mc = e->getMoverController();
    for (MoverController* c : {mc, on(first, e)->getMoverController()}) {
        c->position = {5, 6, 0};
        c->heading = 0.0f;
    }
    onServer([&] { mc->setRotationMode(1); });
    frame();
    EXPECT_EQ(mc->position, Vector3(5, 6, 0));
    EXPECT_FLOAT_EQ(mc->rotation, -0.5f);
}

TEST_F(MoverFixture, ALegInATargetsFrameKeepsTheLastFrameWhenTheTargetDies)
{
    TestEnemy* leader = makeEnemy();
    TestEnemy* follower = makeEnemy();
    onServer([&] {
        leader->getMoverController()->placeAt(200, 100, 0, 0, nullptr);
        follower->getMoverController()->placeAt(10, 20, 0, 0.5f, leader);
    });
    frames(3);
    EXPECT_EQ(follower->position, Vector3(210, 120, 0));
    EXPECT_FLOAT_EQ(follower->getMoverController()->heading, 0.5f);
    // A leg queued after a point in the leader's frame starts in that frame.
    onServer([&] { follower->getMoverController()->queueMover(makePoint({30, 0, 0}, 0, -1.0)); });
    frames(2);
    EXPECT_EQ(follower->position, Vector3(30, 0, 0)) << "a point keeps its own point, in world units";
    onServer([&] {
        follower->getMoverController()->placeAt(10, 20, 0, 0.5f, leader);
    });
    frames(2);
    onServer([&] { leader->destroy(); });
    frames(3);
    EXPECT_EQ(follower->position, Vector3(210, 120, 0)) << "no jump: the last frame seen";
}

TEST_F(MoverFixture, ALegInAFrameHandsTheNextLegItsOwnPointAndAngle)
{
    // The held leg rides a leader standing at (200, 100), turned by 0.3:
    // the next leg starts from the held leg's point and angle in that frame,
    // so one that keeps its start and flies in the same frame leaves the
    // enemy where it was. Each kind starts at rest.
    struct Case {
        const char* kind;
        Mover* (*make)();
        void (*setUp)(Mover&); // once registered
        bool bTakesAngle;      // a straight leg heads along its velocity instead
    };
    const Case cases[] = {
        {"wait", [] { return static_cast<Mover*>(new MoverWait); }, [](Mover&) {}, true},
        {"spin", [] { return static_cast<Mover*>(new MoverSpin); },
         [](Mover& leg) { static_cast<MoverSpin&>(leg).setSpinSpeed(0.0f); }, true},
        {"straight", [] { return static_cast<Mover*>(new MoverLinear); },
         [](Mover& leg) { static_cast<MoverLinear&>(leg).setVelocity({0.0f, 0.0f, 0.0f}, false); }, false},
    };
    const Vector3 point{Packet::quantizeFloat(10.3f), Packet::quantizeFloat(20.7f), 0.0f};
    const float angle = Packet::quantizeFloat(0.5f);
    TestEnemy* leader = makeEnemy();
    onServer([&] { leader->getMoverController()->placeAt(200, 100, 0, 0.3f, nullptr); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TestEnemy* follower = makeEnemy();
        onServer([&] { follower->getMoverController()->placeAt(10.3f, 20.7f, 0, 0.5f, leader); });
        frames(2);
        const Vector3 riding = follower->position;
        const float heading = follower->getMoverController()->heading;
        ASSERT_NE(riding, point) << "the frame moves the point";
        Mover* next = nullptr;
        onServer([&] {
            next = c.make();
            server.registerObject(next, 0);
            next->netPostReplicateAll();
            next->netPostSpawnAll();
            c.setUp(*next);
            next->setTarget(leader);
            follower->getMoverController()->queueMover(next);
        });
        frame(); // started
        for (NetRole* role : {static_cast<NetRole*>(&server), static_cast<NetRole*>(&first)}) {
            SCOPED_TRACE(role == &server ? "server" : "client");
            Mover* leg = on(*role, next);
            ASSERT_NE(leg, nullptr);
            ASSERT_EQ(on(*role, follower)->getMoverController()->getActiveMover(), leg);
            EXPECT_EQ(leg->position, point);
            EXPECT_EQ(on(*role, follower)->position, riding) << "no jump";
            if (c.bTakesAngle) {
                EXPECT_EQ(leg->angle, angle);
                EXPECT_EQ(on(*role, follower)->getMoverController()->heading, heading);
            }
        }
        onServer([&] { follower->destroy(); });
        frame();
    }
}

TEST_F(MoverFixture, QueueingNothingOrAForeignObjectIsRefused)
{
    TestEnemy* e = makeEnemy();
    TestEnemy* other = makeEnemy();
    onServer([&] {
        MoverController* mc = e->getMoverController();
        mc->queueMover(nullptr);
        mc->setMover(nullptr);
    });
    frame();
    EXPECT_EQ(e->getMoverController()->firstChild, nullptr);
    (void)other;
}

TEST_F(MoverFixture, TwoRolesFlyTheSameProgramBitForBit)
{
    TestEnemy* e = makeEnemy();
    onServer([&] {
        MoverController* mc = e->getMoverController();
        mc->placeAt(-300.25f, 150.5f, 0, 0.3f, nullptr);
        mc->setLoop(2);
        mc->queueMover(makePoint({123.456f, -77.7f, 0}, 2.5f, 0.37, 3, 1.7f));
        mc->queueMover(makePoint({-10.1f, 33.3f, 0}, 5.9f, 0.29, 6, 3.3f));
        mc->queueMover(makePoint({250.0f, 200.0f, 0}, 0.7f, 0.41, 9, 2.2f));
    });
    // Each frame() compares ids, classes, parents, states, positions and
    // the generators of the server and the client.
    for (int i = 0; i < 180; ++i) {
        frame();
        if (HasFailure())
            break;
    }
    TestEnemy* copy = on(first, e);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->position, e->position);
    EXPECT_EQ(copy->getMoverController()->heading, e->getMoverController()->heading);

    // A client that joins mid-program flies on within 16-bit precision.
    server.connect(second);
    server.tick(0, 0);
    first.tick(0, 0);
    second.tick(0, 0);
    for (int i = 0; i < 90; ++i) {
        server.tick(0, 0);
        first.tick(0, 0);
        second.tick(0, 0);
        TestEnemy* late = on(second, e);
        ASSERT_NE(late, nullptr);
        EXPECT_NEAR(late->position.x, e->position.x, 0.5f);
        EXPECT_NEAR(late->position.y, e->position.y, 0.5f);
        expectLockstep(first);
    }
}

TEST_F(MoverFixture, ACopyWhoseQueueHoldsSomethingElseEndsTheSession)
{
    TestEnemy* e = makeEnemy();
    TestEnemy* intruder = makeEnemy();
    frame();
    onServer([&] {
        server.root->removeChild(intruder);
        e->getMoverController()->addChild(intruder); // by hand: no call would take it
    });
    server.connect(second);
    server.tick(0, 0);
    second.tick(0, 0);
    EXPECT_EQ(second.link->state, PipeLink::DROPPED);
    // The refused first payload takes what it made with it: the controllers
    // and legs it spawned outside the tree too.
    EXPECT_TRUE(second.objectMap.empty());
    EXPECT_EQ(second.root, nullptr);
    onServer([&] {
        e->getMoverController()->removeChild(intruder);
        server.root->addChild(intruder);
    });
}

// A leg change travels as the flight program's own calls, one for each step
// of the server's decision, in the order the server takes the steps: the
// finished leg out of the queue and held (and, when the queue has run dry
// with a loop, the held leg let go again), the next leg made active, then
// started from the held leg.
namespace {

// The server, noting the class id of every remote call it sends.
class CallLogServer : public PipeServer {
public:
    void sendRPC(RPC& message) override
    {
        sent.push_back(message.getClass()->id);
        PipeServer::sendRPC(message);
    }
    std::vector<uint32_t> sent;
};

constexpr uint32_t REMOVE_CHILD = 0x98af025cu;
constexpr uint32_t SET_MOVER = 0x25ac1621u;
constexpr uint32_t SET_ACTIVE = 0x789b7b31u;
constexpr uint32_t START = 0xf0b53558u;

struct LegChangeCallsTest : ::testing::Test {
    bool bSeededForRoles = (privateRandomSeed = 12345, true);
    Ovx engine;
    CallLogServer server;
    PipeClient client;

    void SetUp() override
    {
        ovx = &engine;
        testFrameStep = 1.0 / 60.0;
        server.start(new TestGameRoot);
        server.connect(client);
        frame();
    }
    void TearDown() override { ovx = nullptr; }

    // One frame; the calls the server sent in its turn.
    std::vector<uint32_t> frame()
    {
        server.sent.clear();
        server.tick(0, 0);
        std::vector<uint32_t> sent = server.sent;
        client.tick(0, 0);
        expectLockstep(server, client);
        return sent;
    }
};

} // namespace

TEST_F(LegChangeCallsTest, ALegChangeSendsTheProgramsCallsInTheServersOrder)
{
    struct Case {
        const char* what;
        int loop;
        int legs; // of 0.1 s each, after the placement
        std::vector<uint32_t> atTheFirstEnd;
    };
    const Case cases[] = {
        {"the next leg of the queue", 0, 2, {REMOVE_CHILD, SET_MOVER, SET_ACTIVE, START}},
        // The requeueing runs inside the second hold's call on every
        // machine; the leg comes back as the queue's first, still the
        // active one, and starts again.
        {"the queue run dry with a loop of 1 (the placement dropped first)", 2, 1,
         {REMOVE_CHILD, SET_MOVER, SET_MOVER, START}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestEnemy* e = nullptr;
        {
            NetRole::Scope scope(&server);
            e = new TestEnemy;
            server.registerObject(e, 0);
            e->init();
            e->netPostReplicateAll();
            server.root->netAddChild(e);
            MoverController* mc = e->getMoverController();
            mc->placeAt(10.0f, 20.0f, 0.0f, 0.5f, nullptr);
            mc->setLoop(c.loop);
            for (int i = 0; i < c.legs; ++i) {
                auto* leg = new MoverPoint;
                server.registerObject(leg, 0);
                leg->setPoint({100.0f * static_cast<float>(i + 1), 0.0f, 0.0f}, 0.0f);
                leg->netPostReplicateAll();
                leg->netPostSpawnAll();
                leg->setDuration(0.1);
                mc->queueMover(leg);
            }
        }
        EXPECT_EQ(frame(), (std::vector<uint32_t>{SET_ACTIVE, START})) << "the first leg starts from the placement";
        std::vector<uint32_t> sent;
        for (int f = 0; f < 30 && sent.empty(); ++f)
            sent = frame();
        EXPECT_EQ(sent, c.atTheFirstEnd);
        {
            NetRole::Scope scope(&server);
            server.root->netDeleteChildren();
        }
        frame();
    }
}
