// Every leg kind on the server and client roles: random points drawn alike,
// a program of every kind and a train of riders flown bit for bit, and a
// client that joins mid-leg flying on within 16-bit precision.
#include "LegFixture.h"
#include "game/objects/BezierSegment.h"
#include "game/objects/movers/MoverAlongPath.h"
#include "game/objects/movers/MoverAttack.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverBezierWobble.h"
#include "game/objects/movers/MoverLinear.h"
#include "game/objects/movers/MoverLissajous.h"
#include "game/objects/movers/MoverOnPath.h"
#include "game/objects/movers/MoverOnPathIndexed.h"
#include "game/objects/movers/MoverRandomBezier.h"
#include "game/objects/movers/MoverRemove.h"
#include "game/objects/movers/MoverSpin.h"
#include "game/objects/movers/MoverToPoint.h"
#include "game/objects/movers/MoverWait.h"

#include <functional>
#include <vector>

namespace {

// The leg's path keeps its segments as a child list, and the last child is cast and dereferenced
// without a check. The caller must know the leg has built at least one segment, as the asserted
// segment count below ensures.
const BezierSegment& lastSegment(const MoverBezier& leg)
{
    return *static_cast<const BezierSegment*>(leg.path.segments.lastChild);
}

// Like lastSegment, this needs at least one segment, here the one the started leg built from the
// enemy's position.
const BezierSegment& firstSegment(const MoverBezier& leg)
{
    return *static_cast<const BezierSegment*>(leg.path.segments.firstChild);
}

} // namespace

// For each rectangle, eight fresh enemies in turn are placed at (10, 20) and each is given a
// random Bezier leg. After one frame the single segment must start at the placed point and end
// inside the expected box. The first client's copy must end at the very same point, so the draw
// matches across machines.
TEST_F(LegFixture, RandomPointsFallInTheirRectangleOnEveryMachine)
{
    // l, t, r, b go to setup as left, top, right, bottom. Fractions scale by half the field:
    // {-0.8, 0.8, 0.8, -0.5} gives x in -320..320 (0.8 × 400) and y in -120..192 (-0.5 × 240, 0.8
    // × 240). The third row is read as plain units. The fourth shows that a bound of exactly 10
    // still counts as a fraction: ±4000 by ±2400.
    struct Case {
        float l, t, r, b;
        float xLow, xHigh, yLow, yHigh; // where the end point may fall
    };
    // The play field is 800 by 480 units, centred on the origin.
    const Case cases[] = {
        {-0.8f, 0.8f, 0.8f, -0.5f, -320, 320, -120, 192},
        {-1, 1, 1, -1, -400, 400, -240, 240},
        {-300, 200, 300, 100, -300, 300, 100, 200},
        {-10, 10, 10, -10, -4000, 4000, -2400, 2400}, // exactly 10: fractions still
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.l);
        for (int i = 0; i < 8; ++i) {
            TestEnemy* e = makeEnemy();
            MoverRandomBezier* leg = nullptr;
            onServer([&] {
                // The placed point has no frame enemy (null last argument), so the leg's segment
                // is expected to start exactly at (10, 20).
                e->getMoverController()->placeAt(10, 20, 0, 0.5f, nullptr);
                leg = makeLeg<MoverRandomBezier>();
                leg->setup(200.0f, false, c.l, c.t, c.r, c.b, 200.0f);
                e->getMoverController()->queueMover(leg);
            });
            frame();
            ASSERT_EQ(leg->path.countSegments(), 1);
            const Vector3 end = lastSegment(*leg).end;
            EXPECT_GE(end.x, c.xLow);
            EXPECT_LE(end.x, c.xHigh);
            EXPECT_GE(end.y, c.yLow);
            EXPECT_LE(end.y, c.yHigh);
            EXPECT_EQ(firstSegment(*leg).start, Vector3(10, 20, 0)) << "from where the point left it";
            auto* copy = on(first, leg);
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(lastSegment(*copy).end, end);
            // The enemy is destroyed and a frame is run, so each pass starts with a new enemy and
            // a new leg.
            onServer([&] { e->destroy(); });
            frame();
        }
    }
}

// The follower is placed at (10, 20) with the leader as placeAt's last argument. After two frames
// its random leg's first segment is expected to start at (0, 0), not at the placed point.
TEST_F(LegFixture, ARandomLegAfterAForeignFrameStartsAtTheOrigin)
{
    TestEnemy* leader = makeEnemy();
    TestEnemy* follower = makeEnemy();
    MoverRandomBezier* leg = nullptr;
    onServer([&] {
        leader->getMoverController()->placeAt(200, 100, 0, 0, nullptr);
        follower->getMoverController()->placeAt(10, 20, 0, 0, leader);
        leg = makeLeg<MoverRandomBezier>();
        leg->setup(100.0f, false, -1, 1, 1, -1, 200.0f);
        follower->getMoverController()->queueMover(leg);
    });
    frames(2);
    EXPECT_EQ(firstSegment(*leg).start, Vector3(0, 0, 0));
}

namespace {

// track must be assigned before queueEveryKind runs, because the three path legs take the pointer
// in setup.
struct ProgramFixture : LegFixture {
    PathObject* track = nullptr;

    // One program of every kind on `e`.
    void queueEveryKind(TestEnemy* e, TestEnemy* other)
    {
        MoverController* mc = e->getMoverController();
        // The placed point equals the Bezier leg's first knot, so the first leg begins where the
        // enemy stands.
        mc->placeAt(-200.3f, 100.7f, 0, 0.25f, nullptr);
        auto* bezier = makeLeg<MoverBezier>();
        bezier->setSpeed(300.0f, false);
        bezier->setInterpolation(5);
        bezier->addKnot({-200.3f, 100.7f, 0}, {50, 20, 0});
        bezier->addKnot({0, -50, 0}, {80, -10, 0});
        bezier->addKnot({150, 60, 0}, {0, 90, 0});
        mc->queueMover(bezier);
        auto* wobble = makeLeg<MoverBezierWobble>();
        wobble->setup(0.7f, true, 25.0f, 7.3, 0.3f, 0.6f);
        wobble->addKnot({150, 60, 0}, {-40, 40, 0});
        wobble->addKnot({-100, 150, 0}, {-60, -30, 0});
        wobble->addKnot({-50, -100, 0}, {70, 0, 0});
        // The path is closed only after three knots are added. The class tests show that a close
        // with no segment ends a client's session.
        wobble->closePath();
        mc->queueMover(wobble);
        auto* random = makeLeg<MoverRandomBezier>();
        random->setup(250.0f, false, -0.8f, 0.8f, 0.8f, -0.5f, 200.0f);
        mc->queueMover(random);
        auto* toPoint = makeLeg<MoverToPoint>();
        toPoint->setup(180.0f, false, {33.3f, -77.7f, 0});
        toPoint->setInterpolation(2);
        toPoint->setBlendIn(3, 4.0f);
        mc->queueMover(toPoint);
        auto* onPath = makeLeg<MoverOnPath>();
        onPath->setup(track, 0.37f);
        onPath->setDuration(0.6);
        mc->queueMover(onPath);
        auto* indexed = makeLeg<MoverOnPathIndexed>();
        indexed->setup(track, 0.1f, 0.05f);
        indexed->setDuration(0.4);
        mc->queueMover(indexed);
        auto* along = makeLeg<MoverAlongPath>();
        along->setup(track, 0.9f, 0.2f, 5, 0.8f);
        along->setFlipHeading(true);
        mc->queueMover(along);
        auto* wait = makeLeg<MoverWait>();
        wait->setWaitTime(0.3);
        mc->queueMover(wait);
        auto* attack = makeLeg<MoverAttack>();
        attack->setAttackParam(1);
        attack->setDuration(0.2);
        mc->queueMover(attack);
        auto* spin = makeLeg<MoverSpin>();
        spin->setSpinSpeed(4.1f);
        spin->setDuration(0.9);
        mc->queueMover(spin);
        auto* loop = makeLeg<MoverLissajous>();
        loop->setup(90.0f, 0.4f, 0.7f, 0.1f);
        mc->queueMover(loop);
        auto* linear = makeLeg<MoverLinear>();
        linear->setVelocity({-123.4f, 56.7f, 0}, true);
        linear->setDuration(0.5);
        mc->queueMover(linear);
        auto* inFrame = makeLeg<MoverToPoint>();
        inFrame->setup(0.9f, true, {20, 30, 0});
        // The last moving leg is a to-point leg given another enemy, the riders' group, through
        // setTarget.
        inFrame->setTarget(other);
        mc->queueMover(inFrame);
        // The removal leg ends the program. The test below detects it when the enemy's id no
        // longer resolves on the server.
        mc->queueMover(makeLeg<MoverRemove>());
    }
};

} // namespace

TEST_F(ProgramFixture, EveryKindFliesBitForBitAndALateClientFollows)
{
    // A looping four-knot track whose motion is then changed to style 2 with 0.13 and 0.3. Three
    // riders under one group ride it on indexed legs while enemy e flies every kind.
    track = makeStraightPath(4, 0.13f, true);
    onServer([&] { track->setMotion(2, 0.13f, 0.3f); });
    TestEnemy* group = makeEnemy();
    TestEnemy* riders[3];
    for (TestEnemy*& r : riders)
        r = makeEnemy(group);
    TestEnemy* e = makeEnemy();
    onServer([&] {
        track->netPostReplicateAll();
        group->getMoverController()->placeAt(0, 0, 0, 0, nullptr);
        for (TestEnemy* r : riders) {
            auto* leg = makeLeg<MoverOnPathIndexed>();
            leg->setup(track, 0.1f, 0.05f);
            r->getMoverController()->queueMover(leg);
        }
        queueEveryKind(e, group);
    });
    // Each frame compares ids, classes, parents, states, positions and the
    // shared generator of the server and the client.
    int n = 0;
    // Only the server and the first client run here, for up to 300 frames, stopping at the first
    // failure.
    for (; n < 300 && !HasFailure(); ++n)
        frame();
    // A client joins mid-program: it flies on from 16-bit copies.
    const int id = e->objectUID;
    // After the second client joins, the three roles are ticked by hand so the late client runs
    // too. expectLockstep keeps comparing the server with the first client bit for bit.
    server.connect(second);
    for (; n < 900 && !HasFailure(); ++n) {
        server.tick(0, 0);
        first.tick(0, 0);
        second.tick(0, 0);
        expectLockstep(first);
        // Once the removal leg has deleted e on the server, the loop ends. The check after the
        // loop then requires that to happen before frame 900.
        if (!server.lookupObject(id))
            break; // removed by its last leg
        // Frames 300 to 302 let the late client receive its copies. From then on it must stay
        // within 0.5 units, not bit for bit, since it started from 16-bit copies.
        if (n > 302) {
            auto* late = on(second, riders[1]);
            ASSERT_NE(late, nullptr);
            EXPECT_NEAR(late->position.x, riders[1]->position.x, 0.5f);
            EXPECT_NEAR(late->position.y, riders[1]->position.y, 0.5f);
            // Enemy e is compared only while the late client holds a copy of it.
            if (auto* lateEnemy = on(second, e)) {
                EXPECT_NEAR(lateEnemy->position.x, e->position.x, 0.5f);
                EXPECT_NEAR(lateEnemy->position.y, e->position.y, 0.5f);
            }
        }
    }
    EXPECT_LT(n, 900) << "the program ends with the removal";
    // The riders do not go with e's removal: the first client still holds the last rider.
    EXPECT_FALSE(on(first, riders[2]) == nullptr);
}

// Twelve enemies under one group each start one leg kind from (-100, 0). After 40 frames a second
// client joins. From its third tick on, each leg's copy must exist with the server's class, be its
// enemy's active mover, and keep that enemy within 0.5 units of the server's.
TEST_F(ProgramFixture, AClientJoiningMidLegFliesEveryKindOn)
{
    track = makeStraightPath(4, 0.07f, true);
    TestEnemy* group = makeEnemy();
    frame();
    using Queue = std::function<Mover*(TestEnemy*)>;
    struct Case {
        const char* kind;
        Queue make;
    };
    const Case cases[] = {
        {"Bezier", [&](TestEnemy*) {
             auto* l = makeLeg<MoverBezier>();
             l->setSpeed(0.3f, true);
             l->addKnot({-100, 0, 0}, {50, 80, 0});
             l->addKnot({200, 50, 0}, {50, -80, 0});
             return l;
         }},
        {"wobble", [&](TestEnemy*) {
             auto* l = makeLeg<MoverBezierWobble>();
             l->setup(60.0f, false, 30.0f, 5.0, 0.2f, 0.5f);
             l->addKnot({-100, 0, 0}, {50, 80, 0});
             l->addKnot({200, 50, 0}, {50, -80, 0});
             return l;
         }},
        {"random", [&](TestEnemy*) {
             auto* l = makeLeg<MoverRandomBezier>();
             l->setup(0.3f, true, -0.8f, 0.8f, 0.8f, -0.5f, 200.0f);
             return l;
         }},
        {"to a point", [&](TestEnemy*) {
             auto* l = makeLeg<MoverToPoint>();
             l->setup(50.0f, false, {150, -90, 0});
             l->setInterpolation(5);
             return l;
         }},
        {"on the path", [&](TestEnemy*) {
             auto* l = makeLeg<MoverOnPath>();
             l->setup(track, 0.3f);
             return l;
         }},
        {"indexed", [&](TestEnemy*) {
             auto* l = makeLeg<MoverOnPathIndexed>();
             l->setup(track, 0.2f, 0.1f);
             return l;
         }},
        {"along the path", [&](TestEnemy*) {
             auto* l = makeLeg<MoverAlongPath>();
             l->setup(track, 0.1f, 0.8f, 5, 0.3f);
             return l;
         }},
        {"wait", [&](TestEnemy*) {
             auto* l = makeLeg<MoverWait>();
             l->setWaitTime(9.0);
             return l;
         }},
        {"spin", [&](TestEnemy*) {
             auto* l = makeLeg<MoverSpin>();
             l->setSpinSpeed(2.0f);
             return l;
         }},
        {"Lissajous", [&](TestEnemy*) {
             auto* l = makeLeg<MoverLissajous>();
             l->setup(80.0f, 0.3f, 0.2f, 0.0f);
             return l;
         }},
        {"straight", [&](TestEnemy*) {
             auto* l = makeLeg<MoverLinear>();
             l->setVelocity({40, -20, 0}, false);
             return l;
         }},
        {"attack", [&](TestEnemy*) {
             auto* l = makeLeg<MoverAttack>();
             l->setAttackParam(3);
             return l;
         }},
    };
    std::vector<TestEnemy*> enemies;
    std::vector<Mover*> legs;
    for (const Case& c : cases) {
        TestEnemy* e = makeEnemy(group);
        onServer([&] {
            e->getMoverController()->placeAt(-100, 0, 0, 0.3f, nullptr);
            // The case's lambda makes the leg inside the server's scope. It ignores the enemy it
            // is given.
            Mover* leg = c.make(e);
            e->getMoverController()->queueMover(leg);
            // The legs are pushed in case order, so legs[k], enemies[k] and cases[k] describe the
            // same kind in the checks below.
            legs.push_back(leg);
        });
        enemies.push_back(e);
    }
    frames(40);
    server.connect(second);
    for (int i = 0; i < 60 && !HasFailure(); ++i) {
        server.tick(0, 0);
        first.tick(0, 0);
        second.tick(0, 0);
        expectLockstep(first);
        // The first two ticks after joining are skipped while the late client receives its copies.
        if (i < 2)
            continue;
        for (size_t k = 0; k < legs.size(); ++k) {
            SCOPED_TRACE(cases[k].kind);
            auto* copy = dynamic_cast<Mover*>(second.lookupObject(legs[k]->objectUID));
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->getClass(), legs[k]->getClass());
            auto* lateEnemy = on(second, enemies[k]);
            ASSERT_NE(lateEnemy, nullptr);
            // The copy must be the mover its enemy is running, not just present, so the late
            // client flies the same leg.
            EXPECT_EQ(copy, lateEnemy->getMoverController()->getActiveMover());
            EXPECT_NEAR(lateEnemy->position.x, enemies[k]->position.x, 0.5f);
            EXPECT_NEAR(lateEnemy->position.y, enemies[k]->position.y, 0.5f);
        }
    }
}
