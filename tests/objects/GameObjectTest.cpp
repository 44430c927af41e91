// Play-field objects on a server role (and a client that joins): the crash
// test over the controller's crash targets, points, the player owner, and
// the whole-object copy a joining client receives.
#include "ObjectsWorld.h"
#include "engine/core/ObjectRefHolder.h"
#include "engine/core/Ovx.h"
#include "game/objects/CollisionShape.h"
#include "support/Lockstep.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Adds helpers that make a plane through the server and find its copy on a given role.
struct GameObjectFixture : ObjectsLockstep {
    // A plane with `count` shapes, made on the server and linked under the
    // root on every machine.
    TestPlane* makePlane(int count, float radius, Vector3 at)
    {
        TestPlane* p = nullptr;
        onServer([&] {
            p = new TestPlane;
            server.registerObject(p, 0);
            // init(count, radius) gives the plane `count` shapes of that radius. A count of 0
            // makes a plane with no shapes.
            p->init(count, radius);
            p->netPostReplicateAll();
            server.root->netAddChild(p);
            // The position is set after the plane is linked under the root.
            p->setPosition(at.x, at.y, at.z);
        });
        return p;
    }

    // Gives null when the id is unknown on that role or names something other than a TestPlane.
    TestPlane* planeOn(NetRole& role, int id) { return dynamic_cast<TestPlane*>(role.lookupObject(id)); }
};

} // namespace

// Every case makes three planes of radius 10: the ship at the origin, a at (5,0,0) and b at
// (0,5,0). Both a and b touch the ship. a registers first, so index 0 is a's shape and index 1 is
// b's.
TEST_F(GameObjectFixture, EachOwnShapeReportsTheFirstTargetItTouchesInListOrder)
{
    enum Spoil { NONE, INACTIVE, OFF_SCREEN, INTANGIBLE, DEAD_SHAPE, DIED, NOT_A_SHAPE };
    struct Case {
        const char* what;
        Spoil firstSpoiled; // what is wrong with the first target entry
        bool bOwnInactive;
        int expectedTarget; // index into the targets; -1 for no crash
    };
    const Case cases[] = {
        {"both touched: the first in list order", NONE, false, 0},
        {"an inactive target is skipped", INACTIVE, false, 1},
        {"an off-screen target is skipped", OFF_SCREEN, false, 1},
        {"an intangible owner is skipped", INTANGIBLE, false, 1},
        {"a dead shape is skipped", DEAD_SHAPE, false, 1},
        {"an entry whose shape died is skipped", DIED, false, 1},
        {"an entry that is no shape is skipped", NOT_A_SHAPE, false, 1},
        {"an inactive own shape tests nothing", NONE, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestPlane* ship = makePlane(1, 10, {0, 0, 0});
        TestPlane* a = makePlane(1, 10, {5, 0, 0});
        TestPlane* b = makePlane(1, 10, {0, 5, 0});
        // The controller's shared crash-target list. Each case empties it again at its end.
        OvxBase& list = controller().crashTargets;
        onServer([&] {
            // The order of registration fixes the list order the crash test walks.
            a->registerShapes(list);
            b->registerShapes(list);
            CollisionShape* firstShape = shapeAt(*a, 0);
            switch (c.firstSpoiled) {
            case NONE: break;
            case INACTIVE: firstShape->setActive(false); break;
            case OFF_SCREEN:
                firstShape->bOnScreen = false;
                break;
            case INTANGIBLE: a->setIntangible(true); break;
            case DEAD_SHAPE: firstShape->bDead = true; break;
            // a is destroyed, but its entry in the list stays, now for a shape that died.
            case DIED: a->destroy(); break;
            // The first entry is treated as an ObjectRefHolder and pointed at plane b itself, so
            // that entry no longer names a shape.
            case NOT_A_SHAPE: static_cast<ObjectRefHolder*>(list.firstChild)->ref.set(b); break;
            }
            if (c.bOwnInactive)
                shapeAt(*ship, 0)->setActive(false);
            // Run inside onServer, because the crash test is fatal on any other role.
            ship->checkCrashCollisions();
        });
        if (c.expectedTarget < 0) {
            EXPECT_TRUE(ship->crashes.empty());
        } else {
            ASSERT_EQ(ship->crashes.size(), 1u);
            EXPECT_EQ(ship->crashes[0].own, shapeAt(*ship, 0));
            EXPECT_EQ(ship->crashes[0].other, shapeAt(c.expectedTarget == 0 ? *a : *b, 0));
        }
        // Deleting the list entries and every root child removes ship, a and b, so the next case
        // starts empty.
        onServer([&] {
            list.deleteChildren();
            server.root->netDeleteChildren();
        });
    }
}

// The ship's two radius-20 shapes sit 15 from the target's radius-10 shape, well inside reach, so
// each own shape reports the same target: two crashes.
TEST_F(GameObjectFixture, SeveralOwnShapesMayReportTheSameTarget)
{
    TestPlane* ship = makePlane(2, 20, {0, 0, 0}); // shapes at x 0 and 30
    TestPlane* target = makePlane(1, 10, {15, 0, 0});
    // A plane with no shapes sits in the same spot. It adds nothing to the target list and reports
    // no crash of its own.
    TestPlane* empty = makePlane(0, 10, {15, 0, 0});
    onServer([&] {
        target->registerShapes(controller().crashTargets);
        empty->registerShapes(controller().crashTargets);
        ship->checkCrashCollisions();
        empty->checkCrashCollisions();
    });
    ASSERT_EQ(ship->crashes.size(), 2u);
    EXPECT_EQ(ship->crashes[1].own, shapeAt(*ship, 1));
    EXPECT_EQ(ship->crashes[1].other, shapeAt(*target, 0));
    EXPECT_TRUE(empty->crashes.empty());
    EXPECT_EQ(controller().crashTargets.countChildren(), 1) << "an object without shapes registers nothing";
}

// On the client the crash test must fail its server-only assertion and not run.
TEST_F(GameObjectFixture, CrashTestRunsOnTheServerOnly)
{
    server.connect(first);
    TestPlane* ship = makePlane(1, 10, {0, 0, 0});
    frame();
    TestPlane* copy = planeOn(first, ship->objectUID);
    ASSERT_NE(copy, nullptr);
    NetRole::Scope scope(&first);
    std::wstring text = expectFatal([&] { copy->checkCrashCollisions(); });
    EXPECT_NE(text.find(L"THEROLE->isServer()"), std::wstring::npos);
}

// With a base of 50, difficulties 0, 1 and 2 give 50, 150 and 450, so each step triples the
// points. Difficulty 3 fails an assertion.
TEST_F(GameObjectFixture, PointsScaleByDifficulty)
{
    TestPlane* p = makePlane(0, 0, {0, 0, 0});
    p->basePoints = 50;
    const int expected[3] = {50, 150, 450};
    NetRole::Scope scope(&server);
    for (int d = 0; d < 3; ++d) {
        controller().difficulty = d;
        EXPECT_EQ(p->calcPoints(), expected[d]);
    }
    controller().difficulty = 3;
    std::wstring text = expectFatal([&] { p->calcPoints(); });
    EXPECT_NE(text.find(L"GC->difficulty<=2"), std::wstring::npos);
}

// Asking for the owner before one is set is fatal. A non-player offered as owner leaves the
// current player in place. Destroying that player empties the reference.
TEST_F(GameObjectFixture, PlayerOwnerIsAPlayerOrNothing)
{
    TestPlane* p = makePlane(0, 0, {0, 0, 0});
    NetRole::Scope scope(&server);
    std::wstring text = expectFatal([&] { p->getPlayerOwner(); });
    EXPECT_NE(text.find(L"playerOwner!=NULL"), std::wstring::npos);

    auto* player = new TestPlayerInfo;
    server.registerObject(player, 0);
    // The player is put in the players list under the server's root before it becomes the owner.
    rootOf(server).players.addChild(player);
    p->setPlayerOwner(player);
    EXPECT_EQ(p->getPlayerOwner(), static_cast<PlayerInfoFace*>(player));

    TestPlane* other = makePlane(0, 0, {0, 0, 0});
    p->setPlayerOwner(other); // not a player: refused
    EXPECT_EQ(p->getPlayerOwnerObject(), player);

    player->destroy();
    EXPECT_EQ(p->getPlayerOwnerObject(), nullptr) << "the reference clears itself";
}

// The server sets a full 3D pose, but the joining client's copy keeps only x and y of the
// position, the z rotation and the x and y of scale. The rest arrive as 0, 0 and 1. The shape
// keeps base radius 10 and radius 20.
TEST_F(GameObjectFixture, AJoiningClientsCopyIsFlatAndKeepsItsShapesRadius)
{
    TestPlane* p = makePlane(1, 10, {0, 0, 0});
    onServer([&] {
        p->position = {100.25f, -50.5f, 7.0f};
        p->rotation = {0.5f, 0.25f, 1.0f};
        p->scale = {2.0f, 3.0f, 4.0f};
        p->update();
        p->setHeading(1.0f);
        p->setIntangible(true);
    });
    ASSERT_FLOAT_EQ(shapeAt(*p, 0)->radius, 20.0f);
    server.connect(first);
    // Not a lockstep frame: the server's z, rotations and scale z were set
    // by hand and never travel.
    server.tick(0, 0);
    first.tick(0, 0);
    TestPlane* copy = planeOn(first, p->objectUID);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->position, Vector3(100.25f, -50.5f, 0.0f));
    EXPECT_EQ(copy->rotation, Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(copy->scale, Vector3(2.0f, 3.0f, 1.0f));
    EXPECT_TRUE(copy->bIntangible);
    // The heading only has to be near 1 after travelling, while the heading vector must be exactly
    // the cosine and sine of the heading that arrived.
    EXPECT_NEAR(copy->heading, 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(copy->headingVector.x, std::cos(copy->heading));
    EXPECT_FLOAT_EQ(copy->headingVector.y, std::sin(copy->heading));
    CollisionShape* s = shapeAt(*copy, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getOwner(), copy);
    EXPECT_EQ(s->previousCentre, s->centre);
    EXPECT_EQ(s->centre.z, 0.0f);
    EXPECT_FLOAT_EQ(s->baseRadius, 10.0f);
    {
        NetRole::Scope scope(&first);
        // Moving the copy under the client's role updates its shape again, and the radius must
        // still come out as 20.
        copy->setPosition(0, 0, 0);
    }
    EXPECT_FLOAT_EQ(s->radius, 20.0f) << "the copied shape keeps its radius through its next update";
}

// setDamageFactor(0.3) leaves the server holding a rounded value, not 0.3, and the client holds
// exactly that same float.
TEST_F(GameObjectFixture, DamageFactorIsTheSameFloatOnEveryMachine)
{
    server.connect(first);
    TestPlane* p = makePlane(1, 10, {0, 0, 0});
    frame();
    onServer([&] { shapeAt(*p, 0)->setDamageFactor(0.3f); });
    frame();
    TestPlane* copy = planeOn(first, p->objectUID);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(shapeAt(*p, 0)->damageFactor, 0.3f) << "rounded to what the message carries";
    EXPECT_EQ(shapeAt(*copy, 0)->damageFactor, shapeAt(*p, 0)->damageFactor);

    // A damage of 7 on the server's shape reaches the copy as 7 damage taken, recorded against the
    // copy's own shape.
    onServer([&] { shapeAt(*p, 0)->damageOwner(nullptr, 7, 1, {3, 4, 5}); });
    frame();
    EXPECT_EQ(copy->damageTaken, 7);
    EXPECT_EQ(copy->lastHitShape, shapeAt(*copy, 0));
}
