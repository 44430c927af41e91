// Orbiters made by a test (no game event makes them): they circle the ship,
// join the player-shape list and vanish at their first crash.
#include "PlayerWorld.h"
#include "engine/core/ObjectRefHolder.h"
#include "engine/core/Ovx.h"
#include "engine/net/NetRole.h"
#include "game/objects/CollisionShape.h"
#include "game/player/EnergyPullOrbiter.h"
#include "game/player/FryingPan.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "support/Lockstep.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Builds a lockstep server with two clients on a bare engine and attaches orbiters to a joined
// player's ship by hand. join creates and constructs a PlayerInfo on the server, then runs 300
// frames. attach creates the orbiter on the server, equips it to the player, posts replication and
// spawn, and adds it under the ship's items; one frame then carries it to the clients. The
// describeObject hook folds each orbiter's radius and angular speed into the per-object view that
// the lockstep fixture compares across machines. A Rock with no health of its own gives the crash
// test something to collide with.
class Rock : public GameObject {
public:
    // Gives the whole amount back and keeps no health, so the rock is unchanged by the crash.
    int takeDamage(GameObject*, int amount, uint32_t, const Vector3&, CollisionShape*) override { return amount; }
};

struct OrbiterFixture : LockstepFixture {
    Ovx engine;
    RootObject* makeRoot() override { return new PlayerTestRoot; }
    void SetUp() override
    {
        // ovx points at this fixture's engine before the base SetUp runs, and it is cleared again
        // in TearDown.
        ovx = &engine;
        LockstepFixture::SetUp();
        server.connect(first);
        server.connect(second);
        frame();
        // The value mixes radius × 100 with angularSpeed × 10; for example, radius 80 and speed 2
        // give 8020. A client copy that differs from the server's in either field changes the
        // view. The ring viewer then runs for every object.
        describeObject = [](OvxBase& object, ObjectView& view) {
            if (auto* o = dynamic_cast<ShipOrbiter*>(&object))
                view.value = static_cast<int>(o->radius * 100 + o->angularSpeed * 10);
            viewServerRingAtItsShip(object, view);
        };
    }
    void TearDown() override
    {
        describeObject = nullptr;
        ovx = nullptr;
    }
    // The cast holds only because makeRoot returns a PlayerTestRoot for every role.
    static PlayerTestRoot& rootOf(NetRole& role) { return *static_cast<PlayerTestRoot*>(role.root); }

    PlayerInfo* join()
    {
        PlayerInfo* p = nullptr;
        onServer([&] {
            p = new PlayerInfo;
            server.registerObject(p, 0);
            server.root->netAddChild(p);
            p->construct(0x1111u, 0, L"Ace");
        });
        for (int i = 0; i < 300; ++i) // past the warp-in and its ring
            frame();
        return p;
    }
    template <class T>
    T* attach(PlayerInfo* p, float radius, float speed, float phase)
    {
        T* o = nullptr;
        // Registration, equipping and the replicate and spawn posts all happen in one server scope
        // before the orbiter is added under the ship's items. The frame afterward sends it out.
        onServer([&] {
            o = new T;
            server.registerObject(o, 0);
            o->equip(p, radius, speed, phase);
            o->netPostReplicateAll();
            o->netPostSpawnAll();
            p->getShip()->getItems()->netAddChild(o);
        });
        frame();
        return o;
    }
};

} // namespace

TEST_F(OrbiterFixture, OrbitersCircleTheShipAndJoinThePlayerShapes)
{
    PlayerInfo* p = join();
    GameControllerFace& gc = rootOf(server).controller;
    // The count is taken before attaching, so any player shapes already present do not affect the
    // +2 check.
    const int before = gc.playerShapes.countChildren();
    auto* pan = attach<FryingPan>(p, 80.0f, 2.0f, 0.5f);
    auto* strip = attach<EnergyPullOrbiter>(p, 120.0f, -1.0f, 0.0f);
    EXPECT_EQ(gc.playerShapes.countChildren(), before + 2);
    // Orbiters add nothing to the crash-target list.
    EXPECT_EQ(gc.crashTargets.countChildren(), 0);
    for (int i = 0; i < 30; ++i)
        frame();
    const Vector3 ship = p->getShip()->position;
    // After 30 frames, each orbiter sits at its own radius from the ship, within 0.01.
    EXPECT_NEAR(length(pan->position - ship), 80.0f, 0.01f);
    EXPECT_NEAR(length(strip->position - ship), 120.0f, 0.01f);
    // orbitAngle stays within [0, 2π) even for the strip's negative speed; 6.2831855f is 2π in
    // single precision.
    EXPECT_GE(pan->orbitAngle, 0.0f);
    EXPECT_LT(strip->orbitAngle, 6.2831855f);
    EXPECT_TRUE(strip->bHidden) << "hidden on the server";
    EXPECT_FALSE(p->getShip()->isInvulnerable()) << "orbiters do not shield the ship";
}

TEST_F(OrbiterFixture, AnOrbiterVanishesAtItsFirstCrash)
{
    PlayerInfo* p = join();
    // With speed 0 the pan stays still, so the rock placed beside it keeps its position relative
    // to the pan.
    auto* pan = attach<FryingPan>(p, 60.0f, 0.0f, 0.0f);
    const int panId = pan->objectUID;
    GameControllerFace& gc = rootOf(server).controller;
    auto* rock = new Rock;
    {
        NetRole::Scope scope(&server);
        server.registerObject(rock, 0);
        // Both execution flags are raised only around addShape and set back to false right after.
        server.bExecutesOnServer = server.bExecutesOnClient = true;
        rock->addShape({0, 0, 0}, 10);
        server.bExecutesOnServer = server.bExecutesOnClient = false;
        // The rock's centre sits 14 units left of the pan at the same height. With radius 10, its
        // edge lies 4 from the pan's centre.
        rock->setPosition(pan->position.x - 14.0f, pan->position.y, 0);
        rock->registerShapes(gc.crashTargets);
    }
    // The ship itself stays clear of the rock: it sits 60 units away.
    server.tick(0, 0);
    server.tick(0, 0);
    EXPECT_EQ(server.lookupObject(panId), nullptr);
    EXPECT_EQ(p->getShip()->state, PlayerObject::ALIVE);
    // The rock was registered by hand, so in the server's scope the crash list is emptied and the
    // rock is destroyed by hand.
    NetRole::Scope scope(&server);
    gc.crashTargets.deleteChildren();
    rock->destroy();
}

TEST_F(OrbiterFixture, TheServersCorrectionLeavesEveryMachineOnOneOrbit)
{
    PlayerInfo* p = join();
    auto* pan = attach<FryingPan>(p, 80.0f, 3.0f, 0.0f);
    auto* strip = attach<EnergyPullOrbiter>(p, 120.0f, -2.0f, 1.0f);
    // Past two corrections (every 100 network ticks; one a frame here).
    for (int i = 0; i < 210; ++i) {
        frame();
        for (PipeClient* client : {&first, &second}) {
            SCOPED_TRACE(::testing::Message() << "frame " << i);
            for (ShipOrbiter* o : {static_cast<ShipOrbiter*>(pan), static_cast<ShipOrbiter*>(strip)})
                EXPECT_EQ(static_cast<ShipOrbiter*>(client->lookupObject(o->objectUID))->orbitAngle, o->orbitAngle);
        }
    }
}

TEST(OrbiterShapes, ThePanSwingsThroughItsFramesAndAStripWithoutRadiusStaysUnbent)
{
    // With four frames, the inputs 0, 0.49 and 0.75 map to frames 0, 2 and 1, so the frame rises
    // and falls back like a swing. With one frame the result is 0.
    EXPECT_EQ(FryingPan::frameFor(0.0f, 4), 0);
    EXPECT_EQ(FryingPan::frameFor(0.49f, 4), 2);
    EXPECT_EQ(FryingPan::frameFor(0.75f, 4), 1);
    EXPECT_EQ(FryingPan::frameFor(0.3f, 1), 0);
    // bendFor(64, 128) gives 0.5, and a zero radius gives exactly 0.
    EXPECT_FLOAT_EQ(EnergyPullOrbiter::bendFor(64.0f, 128.0f), 0.5f);
    EXPECT_EQ(EnergyPullOrbiter::bendFor(64.0f, 0.0f), 0.0f);
}
