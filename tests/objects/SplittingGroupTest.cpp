// The splitting group with stand-ins registered under the split families'
// class ids, on the server/client pair.
#include "ObjectsWorld.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "game/objects/EnemyGroupSplitting.h"
#include "game/objects/MoverController.h"
#include "game/objects/SplitClasses.h"
#include "game/objects/SplitSpawnEntry.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverRandomBezier.h"
#include "support/Lockstep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace {

// An enemy of a split family: its init call runs local_init and keeps the
// colour index; its look call keeps the chicken's skin, frame and mode.
class SplitStandIn : public Enemy, public SplitSpawnEntry {
public:
    // Flies its program, as concrete enemies do.
    void tick(double time, double dt) override
    {
        // When the enemy has a mover controller, the controller ticks first and its position is
        // copied in before update(), so Enemy::tick then runs with the flown position. Without a
        // controller, only Enemy::tick runs.
        if (MoverController* mc = getMoverController()) {
            mc->tick(time, dt);
            position = mc->position;
            update();
        }
        Enemy::tick(time, dt);
    }
    void initSplitSpawn(int colourIndex) override;
    void setSplitLook(int skin, int frame, int lookMode) override;
    // The sentinels -99 and -1 let a test tell whether the init call or the look call ever reached
    // this enemy. addFirst passes -1 as the colour for a group's first member.
    int colourIndex = -99;
    int skin = -1, frame = -1, lookMode = -1;
};

// Carries the colour index to the target. execute runs local_init before storing the colour, so
// both the server and the client do the same setup.
class StandInInitCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    StandInInitCall() : RPC(true, true, false) {}
    void serialize(Packet& packet) override
    {
        // The base RPC fields are written before the colour, so this order is part of the packet
        // format.
        RPC::serialize(packet);
        packet.doInt(colour);
    }
    void execute() override
    {
        auto* e = dynamic_cast<SplitStandIn*>(target);
        e->local_init();
        e->colourIndex = colour;
    }
    int colour = 0;
};
OVX_DEFINE_CLASS(StandInInitCall, RPC)

class StandInLookCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    StandInLookCall() : RPC(true, true, false) {}
    // Skin, frame and mode are written in this order after the base RPC fields. Each end must read
    // them back in the same order.
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doInt(skin);
        packet.doInt(frame);
        packet.doInt(mode);
    }
    void execute() override
    {
        // Copies the three look values onto the target as they arrived in the call.
        auto* e = dynamic_cast<SplitStandIn*>(target);
        e->skin = skin;
        e->frame = frame;
        e->lookMode = mode;
    }
    int skin = 0, frame = 0, mode = 0;
};
OVX_DEFINE_CLASS(StandInLookCall, RPC)

void SplitStandIn::initSplitSpawn(int colour)
{
    // The colour goes through the RPC's call instead of being written directly, so it reaches the
    // enemy by the same serialize/execute path as a networked call.
    StandInInitCall m;
    m.colour = colour;
    m.call(this);
}

void SplitStandIn::setSplitLook(int newSkin, int newFrame, int newMode)
{
    // The look values also travel by RPC, which lets the test read skin, frame and lookMode as
    // fields after the call has executed.
    StandInLookCall m;
    m.skin = newSkin;
    m.frame = newFrame;
    m.mode = newMode;
    m.call(this);
}

// Declares a class named Name that derives from Base and registers it as a networked class under a
// fixed raw id with Parent as its registered parent. The splitting group then sees it as a member
// of that id's family.
#define SPLIT_STAND_IN(Name, Base, Parent, Id)              \
    class Name : public Base {                              \
        OVX_DECLARE_CLASS();                                \
    };                                                      \
    OVX_DEFINE_NETWORKED_CLASS_RAW_ID(Name, Parent, Id)
// Each variant derives from its family class and is registered with that class as parent.
// SuperchickB and ChickenShooter take their ids from classIdOf of a name rather than from a
// SplitClasses constant.
SPLIT_STAND_IN(SuperchickStandIn, SplitStandIn, Enemy, SplitClasses::BOSS_SUPERCHICK)
SPLIT_STAND_IN(SuperchickBStandIn, SuperchickStandIn, SuperchickStandIn, classIdOf(L"BossSuperchickB"))
SPLIT_STAND_IN(InfinichickStandIn, SplitStandIn, Enemy, SplitClasses::BOSS_INFINICHICK)
SPLIT_STAND_IN(InfinichickBStandIn, InfinichickStandIn, InfinichickStandIn, SplitClasses::BOSS_INFINICHICK_B)
SPLIT_STAND_IN(ChickBossStandIn, SplitStandIn, Enemy, SplitClasses::BOSS_CHICK)
SPLIT_STAND_IN(ChickBossAStandIn, ChickBossStandIn, ChickBossStandIn, SplitClasses::BOSS_CHICK_A)
SPLIT_STAND_IN(AstronautStandIn, SplitStandIn, Enemy, SplitClasses::ASTRONAUT)
SPLIT_STAND_IN(ChickenStandIn, SplitStandIn, Enemy, SplitClasses::CHICKEN)
SPLIT_STAND_IN(ChickenShooterStandIn, ChickenStandIn, ChickenStandIn, classIdOf(L"ChickenShooter"))
SPLIT_STAND_IN(ChickStandIn, SplitStandIn, Enemy, SplitClasses::CHICK)

struct SplittingFixture : ObjectsLockstep {
    // The client 'first' is connected and one frame runs before the seed is set. Seeding last
    // means the private random draws the tests depend on start from 4242.
    void SetUp() override
    {
        ObjectsLockstep::SetUp();
        server.connect(first);
        frame();
        privateRandomSeed = 4242;
    }

    // Creates the group on the server: register, init, post its replication and spawn, then attach
    // it under the root. The pointer is written inside the lambda and returned once onServer
    // finishes.
    EnemyGroupSplitting* makeGroup()
    {
        EnemyGroupSplitting* g = nullptr;
        onServer([&] {
            g = new EnemyGroupSplitting;
            server.registerObject(g, 0);
            g->init();
            g->netPostReplicateAll();
            g->netPostSpawnAll();
            server.root->netAddChild(g);
        });
        return g;
    }
    template <class T>
    T* addFirst(EnemyGroupSplitting* g, Vector3 at)
    {
        // The enemy is registered and given colour -1 through initSplitSpawn before its
        // replication and spawn are posted. It joins the group before its controller places it at
        // the given point.
        T* e = nullptr;
        onServer([&] {
            e = new T;
            server.registerObject(e, 0);
            e->initSplitSpawn(-1);
            e->netPostReplicateAll();
            e->netPostSpawnAll();
            g->addMember(e);
            e->getMoverController()->placeAt(at.x, at.y, at.z, 0, nullptr);
        });
        return e;
    }
    // Enemies take their controller's position as a concrete class does.
    std::vector<SplitStandIn*> members(EnemyGroupSplitting* g)
    {
        // Walks the group's child links and leaves out those flagged bDead. Each remaining child
        // is cast to SplitStandIn, so every child is expected to be one of the classes above.
        std::vector<SplitStandIn*> out;
        for (BasicLink* c = g->firstChild; c; c = c->next)
            if (!c->bDead)
                out.push_back(dynamic_cast<SplitStandIn*>(static_cast<OvxBase*>(c)));
        return out;
    }
    // A static wrapper gives each class a plain function pointer that a table of cases can hold.
    template <class T>
    static Enemy* addAs(SplittingFixture& f, EnemyGroupSplitting* g, Vector3 at)
    {
        return f.addFirst<T>(g, at);
    }
    // Returns the active mover if it is a MoverBezier and not a MoverRandomBezier. Otherwise it
    // returns the first queued mover when that is a MoverBezier, and null when neither qualifies.
    static MoverBezier* outwardLeg(Enemy* e)
    {
        MoverController* mc = e->getMoverController();
        if (Mover* active = mc->getActiveMover())
            if (auto* b = dynamic_cast<MoverBezier*>(active); b && !dynamic_cast<MoverRandomBezier*>(active))
                return b;
        return dynamic_cast<MoverBezier*>(mc->firstQueued());
    }
};

} // namespace

// Each round records members not seen before, kills all of them and runs one frame. The loop is
// capped at 8 rounds and stops early once nothing is waiting to spawn.
TEST_F(SplittingFixture, OneSuperChickBecomesAChainOf175)
{
    EnemyGroupSplitting* g = makeGroup();
    addFirst<SuperchickBStandIn>(g, {0, 100, 0});
    frame();
    std::set<int> seen;
    std::map<uint32_t, int> byClass;
    std::vector<int> colours;
    std::set<int> frames;
    int numChickBosses = -1;
    for (int round = 0; round < 8 && !members(g).empty(); ++round) {
        std::vector<SplitStandIn*> now = members(g);
        for (SplitStandIn* e : now) {
            // insert().second is true only the first time a UID appears, so a member that survives
            // into a later round is counted once.
            if (seen.insert(e->objectUID).second) {
                ++byClass[e->getClass()->id];
                if (e->getClass()->id == SplitClasses::BOSS_CHICK_A)
                    colours.push_back(e->colourIndex);
                if (e->getClass()->id == SplitClasses::CHICKEN) {
                    frames.insert(e->frame);
                    EXPECT_EQ(e->skin, 0);
                    EXPECT_EQ(e->lookMode, 2);
                }
                EXPECT_FALSE(e->bIntangible) << "let in";
            }
        }
        onServer([&] {
            for (SplitStandIn* e : now)
                e->kill(nullptr);
        });
        // The queue and the boss count are read before the frame, because the frame lets the
        // queued spawns in and empties the queue.
        const bool bSpawnsWaiting = g->getQueue()->firstChild != nullptr;
        numChickBosses = g->numChickBosses;
        const int id = g->objectUID;
        frame(); // destroys the dead, lets the spawns in before the emptiness test
        // With nothing queued, the group has no members left, so it must be gone on both the
        // server and the client after this frame.
        if (!bSpawnsWaiting) {
            EXPECT_EQ(server.lookupObject(id), nullptr) << "empty at last";
            EXPECT_EQ(first.lookupObject(id), nullptr);
            break;
        }
        EXPECT_NE(server.lookupObject(id), nullptr) << "alive while spawns arrive";
    }
    // 175 = 1 super chick + 2 infinichicks + 4 chick bosses + 8 astronauts + 32 chickens + 128
    // chicks.
    EXPECT_EQ(seen.size(), 175u);
    EXPECT_EQ(byClass[SplitClasses::BOSS_INFINICHICK_B], 2);
    EXPECT_EQ(byClass[SplitClasses::BOSS_CHICK_A], 4);
    EXPECT_EQ(byClass[SplitClasses::ASTRONAUT], 8);
    EXPECT_EQ(byClass[SplitClasses::CHICKEN], 32);
    EXPECT_EQ(byClass[SplitClasses::CHICK], 128);
    // The four chick bosses get colour indices 0 to 3 in the order they appear.
    EXPECT_EQ(colours, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(numChickBosses, 4);
    // Each chicken's frame lies in [0, 48), and more than 8 distinct frames among 32 chickens
    // shows they vary.
    for (int f : frames) {
        EXPECT_GE(f, 0);
        EXPECT_LT(f, 48);
    }
    EXPECT_GT(frames.size(), 8u);
}

TEST_F(SplittingFixture, SpawnsLeaveAtTheirAnglesWithTheirTangents)
{
    // One row per family: how many it spawns, the angle and step of their launch directions, the
    // tangent length, the expected easing, rotation mode and loop, whether a second leg follows,
    // and whether the chicken look is set.
    struct Case {
        const char* what;
        Enemy* (*add)(SplittingFixture&, EnemyGroupSplitting*, Vector3);
        int count;
        float firstAngle, step, tangent;
        int easing, rotationMode, loop;
        bool bWanders, bChickenLook;
    };
    constexpr float PI = 3.1415927f;
    // Two spawns leave at 0 and PI. Four spawns leave at PI/4 + i·PI/2, that is PI/4, 3PI/4, 5PI/4
    // and 7PI/4.
    const Case cases[] = {
        {"a super chick", addAs<SuperchickBStandIn>, 2, 0.0f, PI, 800.0f, 2, 5, 0, false, false},
        {"an infinichick", addAs<InfinichickBStandIn>, 2, 0.0f, PI, 800.0f, 0, 2, 2, true, false},
        {"a chick boss", addAs<ChickBossAStandIn>, 2, 0.0f, PI, 800.0f, 0, 2, 2, true, false},
        {"an astronaut", addAs<AstronautStandIn>, 4, PI / 4, PI / 2, 400.0f, 0, 1, 2, true, true},
        {"a chicken shooter counts as a chicken", addAs<ChickenShooterStandIn>, 4, PI / 4, PI / 2, 200.0f, 0, 1, 2,
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyGroupSplitting* g = makeGroup();
        const Vector3 at{40, 60, 0};
        Enemy* first = c.add(*this, g, at);
        frame();
        onServer([&] { first->kill(nullptr); });
        frame();
        std::vector<SplitStandIn*> spawned = members(g);
        ASSERT_EQ(static_cast<int>(spawned.size()), c.count);
        for (int i = 0; i < c.count; ++i) {
            SCOPED_TRACE(i);
            MoverBezier* leg = outwardLeg(spawned[i]);
            ASSERT_NE(leg, nullptr);
            // For example, the astronaut with i = 2 gets a = PI/4 + PI = 5PI/4, so the expected
            // tangent is about (-282.8, -282.8) for length 400.
            const float a = c.firstAngle + c.step * static_cast<float>(i);
            // The first knot is the death point after Packet quantization, because the spawn's
            // path arrives through a packet.
            EXPECT_EQ(leg->path.firstKnot, Vector3(Packet::quantizeFloat(40), Packet::quantizeFloat(60), 0));
            EXPECT_NEAR(leg->path.firstKnotTangent.x, std::cos(a) * c.tangent, 0.5f);
            EXPECT_NEAR(leg->path.firstKnotTangent.y, std::sin(a) * c.tangent, 0.5f);
            EXPECT_EQ(leg->interpolationType, c.easing);
            MoverController* mc = spawned[i]->getMoverController();
            EXPECT_EQ(mc->rotationMode, c.rotationMode);
            EXPECT_EQ(mc->loop, c.loop);
            // Counts the controller's children, plus the active mover when it is no longer
            // parented to the controller. Two or more legs mean a wander follows the outward leg.
            int legs = mc->countChildren() + (mc->getActiveMover() && mc->getActiveMover()->parent != mc ? 1 : 0);
            EXPECT_EQ(legs >= 2, c.bWanders);
            EXPECT_EQ(spawned[i]->skin, c.bChickenLook ? 0 : -1) << "the chicken's skin";
            EXPECT_EQ(spawned[i]->lookMode, c.bChickenLook ? 2 : -1) << "looks at the ship";
        }
        // Flags the group dead so the next frame removes it before the next case builds a new one.
        onServer([&] { g->bDead = true; });
        frame();
    }
}

TEST_F(SplittingFixture, AChickOrAnyOtherClassSpawnsNothing)
{
    EnemyGroupSplitting* g = makeGroup();
    ChickStandIn* chick = addFirst<ChickStandIn>(g, {0, 0, 0});
    frame();
    // The seed and the group id are captured before the kill so the test can check both after the
    // frame.
    const uint32_t seed = privateRandomSeed;
    const int id = g->objectUID;
    onServer([&] { chick->kill(nullptr); });
    frame();
    // An unchanged seed shows the chick's death made no random draws.
    EXPECT_EQ(privateRandomSeed, seed) << "no draws";
    EXPECT_EQ(server.lookupObject(id), nullptr) << "emptied and gone";
}

TEST_F(SplittingFixture, TwoDeathsInOneFrameComeInTogether)
{
    EnemyGroupSplitting* g = makeGroup();
    // Two chickens are placed apart and each is expected to queue four spawns.
    ChickenStandIn* a = addFirst<ChickenStandIn>(g, {-50, 0, 0});
    ChickenStandIn* b = addFirst<ChickenStandIn>(g, {50, 0, 0});
    frame();
    onServer([&] {
        a->kill(nullptr);
        b->kill(nullptr);
        // Inside the same server step both deaths have queued their spawns (4 + 4 = 8), and none
        // has entered yet.
        EXPECT_EQ(g->getQueue()->countChildren(), 8) << "waiting until the group's tick";
    });
    frame();
    EXPECT_EQ(members(g).size(), 8u);
    // One frame lets all eight in together through the group's tick and empties the queue.
    EXPECT_EQ(g->getQueue()->countChildren(), 0);
}
