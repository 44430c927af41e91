// Path objects and the legs that ride them, on a server role and two
// clients compared after every frame.
#include "LegFixture.h"
#include "engine/core/Packet.h"
#include "engine/present/InterpolatedValue.h"
#include "game/objects/movers/MoverAlongPath.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverBezierWobble.h"
#include "game/objects/movers/MoverOnPath.h"
#include "game/objects/movers/MoverOnPathIndexed.h"

#include <cmath>
#include <functional>
#include <memory>

namespace {

// One frame at 60 frames per second.
constexpr double FRAME = 1.0 / 60.0;

// Ticks a bare path object for `seconds` in 1/60 s frames.
void run(PathObject& p, double seconds)
{
    // Rounds to whole frames, so 10.05 s gives 603 frames.
    const int n = static_cast<int>(std::lround(seconds / FRAME));
    for (int i = 0; i < n; ++i)
        p.tick(0, FRAME);
}

// A bare path object: 100 units along +x in one straight segment.
void makeLine(PathObject& p)
{
    // Handles a third of the way along make a straight segment where x = 100·progress, so progress
    // 0.15 shows at x 15.
    p.local_addKnot({0, 0, 0}, {100.0f / 3.0f, 0, 0});
    p.local_addKnot({100, 0, 0}, {100.0f / 3.0f, 0, 0});
}

} // namespace

TEST(PathObjectTest, ProgressLoopsOrStopsAtTheEnds)
{
    struct Case {
        float speed;
        bool bLoop;
        double seconds;
        float progress; // within 0.002, round the loop when looping
    };
    // At 0.1 per second, 9 s gives 0.9 and 10 s wraps back to 0. Without the loop, progress stops
    // at 1 going forward and at 0 going backward. The 1000 s case is checked only for its range.
    const Case cases[] = {
        {0.1f, true, 9.0, 0.9f},
        {0.1f, true, 10.0, 0.0f},   // back near 0
        {0.1f, false, 10.05, 1.0f}, // stops at the end
        {0.1f, false, 30.0, 1.0f},
        {-0.1f, true, 1.0, 0.9f},   // backwards wraps from 0 to just under 1
        {-0.1f, false, 1.0, 0.0f},
        {0.37f, true, 1000.0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed * 100 + c.seconds);
        PathObject p;
        p.local_setMotion(0, c.speed, 0);
        p.local_setLoop(c.bLoop);
        run(p, c.seconds);
        float d = std::fabs(p.progress - c.progress);
        if (c.bLoop) {
            // Distance is measured round the loop, so a progress of 0.999 against 0 counts as
            // 0.001.
            d = std::min(d, 1.0f - d);
            EXPECT_LT(p.progress, 1.0f);
        }
        EXPECT_GE(p.progress, 0.0f);
        EXPECT_LE(p.progress, 1.0f);
        if (c.seconds < 100.0) {
            EXPECT_LT(d, 0.002f) << p.progress;
        }
    }
}

TEST(PathObjectTest, EvaluatesAtProgressPlusOffsetWithItsAngleOffset)
{
    struct Case {
        bool bLoop;
        float progress, offset, x;
    };
    // Progress plus offset wraps when looping: 0.7 + 0.5 gives 0.2, which is x 20. Otherwise it
    // clamps: 1.2 goes to the end at 100, and −0.3 goes to the start at 0.
    const Case cases[] = {
        {true, 0.9f, 0.25f, 15.0f},  // wraps to 0.15
        {false, 0.9f, 0.25f, 100.0f}, // clamped to the end
        {true, 0.7f, 0.5f, 20.0f},
        {false, 0.7f, 0.5f, 100.0f},
        {false, 0.2f, -0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress + c.offset);
        PathObject p;
        makeLine(p);
        // A style of 0, a speed of 0 and an angle offset of 0.5.
        p.local_setMotion(0, 0, 0.5f);
        p.local_setLoop(c.bLoop);
        p.progress = c.progress;
        Vector3 at;
        float heading = 0.0f;
        ASSERT_TRUE(p.evaluateAt(at, c.offset, &heading));
        EXPECT_NEAR(at.x, c.x, 1e-2f);
        EXPECT_NEAR(heading, 0.5f, 1e-6f) << "the angle offset is added";
        ASSERT_TRUE(p.evaluateAt(at, c.offset, nullptr)) << "no heading asked for";
    }
    PathObject empty;
    Vector3 untouched{1, 2, 3};
    EXPECT_FALSE(empty.evaluateAt(untouched, 0, nullptr)) << "no segment: nothing to evaluate";
    // On failure the output vector is left as it was.
    EXPECT_EQ(untouched, Vector3(1, 2, 3));
}

TEST(PathObjectTest, AStyleTakesEffectAfterThePostReplicateAndClosingIsSmooth)
{
    PathObject p;
    // Tangents pointing up and then down make a curved segment.
    p.local_addKnot({0, 0, 0}, {0, 50, 0});
    p.local_addKnot({100, 0, 0}, {0, -50, 0});
    p.progress = 0.5f;
    Vector3 curve;
    ASSERT_TRUE(p.evaluateAt(curve, 0, nullptr));
    p.local_setMotion(1, 0, 0);
    Vector3 still;
    ASSERT_TRUE(p.evaluateAt(still, 0, nullptr));
    EXPECT_EQ(still, curve) << "the previous style until netPostReplicate";
    p.netPostReplicate();
    Vector3 linear;
    ASSERT_TRUE(p.evaluateAt(linear, 0, nullptr));
    // Style 1 goes straight from knot to knot, so the mid-point lies on y = 0.
    EXPECT_NEAR(linear.y, 0.0f, 1e-4f);

    PathObject loop;
    const Vector3 knots[] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
    for (const Vector3& k : knots)
        loop.local_addKnot(k, {10, 5, 0});
    loop.local_closePath();
    // Closing adds the segment from the last knot back to the first, which makes four from four
    // knots.
    EXPECT_EQ(loop.path.countSegments(), 4);
    EXPECT_TRUE(loop.bLoop);
    EXPECT_TRUE(loop.path.bLoop);
}

TEST_F(LegFixture, RidersSitAtTheirOffsetsAndFollowTheProgress)
{
    PathObject* path = makeStraightPath(2, 0.0f, true);
    TestEnemy* e = makeEnemy();
    frame();
    // Progress is set on the server and on the first client's copy, so they agree before the next
    // frame.
    for (PathObject* p : {path, on(first, path)})
        p->progress = 0.7f;
    onServer([&] {
        auto* leg = makeLeg<MoverOnPath>();
        leg->setup(path, 0.5f);
        e->getMoverController()->queueMover(leg);
    });
    frame();
    // A progress of 0.2 shows at x 20.
    EXPECT_NEAR(e->position.x, 20.0f, 1e-2f) << "0.7 + 0.5 wraps to 0.2";
    EXPECT_EQ(on(first, e)->position, e->position);
    onServer([&] { path->setLoop(false); });
    frame();
    EXPECT_NEAR(e->position.x, 100.0f, 1e-3f) << "without the loop, the end";
}

TEST_F(LegFixture, IndexedRidersTakeTheirPlaceAmongLiveActiveMembers)
{
    PathObject* path = makeStraightPath(2, 0.0f, true);
    TestEnemy* group = makeEnemy();
    TestEnemy* members[4];
    for (TestEnemy*& m : members)
        m = makeEnemy(group);
    frame();
    // The third member sleeps on every machine when the legs start (and so
    // is not ticked: its own leg is started by hand below).
    for (NetRole* role : {static_cast<NetRole*>(&server), static_cast<NetRole*>(&first)})
        role->lookupObject(members[2]->objectUID)->bInactive = true;
    TestEnemy* loner = makeEnemy();
    MoverOnPathIndexed* sleeperLeg = nullptr;
    onServer([&] {
        for (TestEnemy* m : {members[0], members[1], members[2], members[3], loner}) {
            auto* leg = makeLeg<MoverOnPathIndexed>();
            leg->setup(path, 0.1f, 0.05f);
            m->getMoverController()->queueMover(leg);
            if (m == members[2])
                sleeperLeg = leg;
        }
    });
    frame();
    // Each live, active member takes offset 0.1 + 0.05·place. Members 0 and 1 get 0.1 and 0.15,
    // and member 3 skips the sleeper and gets 0.2. The −1 for the sleeper is never read.
    const float expected[] = {10.0f, 15.0f, -1.0f, 20.0f};
    for (int i : {0, 1, 3}) {
        SCOPED_TRACE(i);
        auto* leg = dynamic_cast<MoverOnPathIndexed*>(members[i]->getMoverController()->getActiveMover());
        ASSERT_NE(leg, nullptr);
        EXPECT_NEAR(leg->position.x, expected[i], 0.05f); // 16-bit offsets
        EXPECT_EQ(on(first, members[i])->position, members[i]->position);
    }
    // Started by hand while inactive, this leg finds no place among the active members.
    sleeperLeg->local_start({}, 0, nullptr);
    EXPECT_EQ(sleeperLeg->offset, Packet::quantizeFloat(0.1f)) << "not found: the base offset";
    auto* lonerLeg = dynamic_cast<MoverOnPathIndexed*>(loner->getMoverController()->getActiveMover());
    ASSERT_NE(lonerLeg, nullptr);
    // The loner is third under the root: 0.1 + 2·0.05 = 0.2.
    EXPECT_NEAR(lonerLeg->offset, 0.1f + 2 * 0.05f, 1e-3f) << "after the path object and the group under the root";
}

TEST_F(LegFixture, AlongPathRidesBetweenTwoProgressValues)
{
    struct Case {
        float from, to;
        int type;
        float rate;
        bool bFlip;
        float xAt2s;       // after 120 frames
        bool bDoneAt4s;    // held after 245 frames
        float xAt4s;
        float heading;     // cosine of the heading at 2 s
    };
    // At a rate of 0.25 per second, a leg is half-way (x 50) at 2 s and done at 4 s. Type 5 passes
    // the same points. Running backwards with a flipped heading faces −x. Rate 0 stays at 0.3 (x
    // 30) and never ends.
    const Case cases[] = {
        {0.0f, 1.0f, 0, 0.25f, false, 50.0f, true, 100.0f, 1.0f},
        {0.0f, 1.0f, 5, 0.25f, false, 50.0f, true, 100.0f, 1.0f},
        {1.0f, 0.0f, 0, 0.25f, true, 50.0f, true, 0.0f, -1.0f}, // backwards, facing its travel
        {0.3f, 1.0f, 0, 0.0f, false, 30.0f, false, 30.0f, 1.0f}, // rate 0 stays and never ends
    };
    PathObject* path = makeStraightPath(2, 0.0f, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from * 10 + c.type + c.rate);
        TestEnemy* e = makeEnemy();
        MoverAlongPath* leg = nullptr;
        onServer([&] {
            leg = makeLeg<MoverAlongPath>();
            leg->setup(path, c.from, c.to, c.type, c.rate);
            leg->setFlipHeading(c.bFlip);
            e->getMoverController()->queueMover(leg);
        });
        frames(120);
        EXPECT_NEAR(e->position.x, c.xAt2s, 0.2f);
        EXPECT_NEAR(std::cos(e->getMoverController()->heading), c.heading, 1e-4f);
        EXPECT_FALSE(leg->bFinished);
        frames(125);
        // 245 frames is about 4.08 s, just past the 4 s end.
        EXPECT_NEAR(e->position.x, c.xAt4s, 0.05f); // 16-bit progress values
        const Mover* held = e->getMoverController()->getHeldMover();
        EXPECT_EQ(held == leg, c.bDoneAt4s);
        // The enemy is destroyed so each case starts with a fresh rider on the same path.
        onServer([&] { e->destroy(); });
        frame();
    }
}

TEST_F(LegFixture, LegsHoldStillWhenTheirPathObjectIsDeleted)
{
    PathObject* path = makeStraightPath(3, 0.1f, true);
    TestEnemy* riders[2] = {makeEnemy(), makeEnemy()};
    onServer([&] {
        auto* on = makeLeg<MoverOnPath>();
        on->setup(path, 0.25f);
        riders[0]->getMoverController()->queueMover(on);
        auto* along = makeLeg<MoverAlongPath>();
        along->setup(path, 0.0f, 1.0f, 5, 0.1f);
        riders[1]->getMoverController()->queueMover(along);
    });
    frames(30);
    const Vector3 last[2] = {riders[0]->position, riders[1]->position};
    const float heading = riders[0]->getMoverController()->heading;
    // After the path object is gone, positions and heading must stay frozen on both the server and
    // the client.
    onServer([&] { path->destroy(); });
    frames(30);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(riders[i]->position, last[i]);
        EXPECT_EQ(on(first, riders[i])->position, last[i]);
    }
    EXPECT_EQ(riders[0]->getMoverController()->heading, heading);
}

TEST(PathLegTest, AnIndexedRiderWithoutAGroupTakesPlaceZero)
{
    Enemy loner; // no parent at all
    MoverController controller;
    controller.local_setOwner(&loner);
    MoverOnPathIndexed leg;
    leg.local_setController(&controller);
    leg.local_setup(nullptr, 0.3f, 0.1f);
    leg.local_start({}, 0, nullptr);
    // With no group, its place is 0, so the offset is just the base offset of 0.3.
    EXPECT_EQ(leg.offset, 0.3f);
    leg.position = {4, 5, 0};
    leg.step(0, 1.0 / 60.0);
    EXPECT_EQ(leg.position, Vector3(4, 5, 0)) << "no path object: it holds still";
    // The owner is detached before the locals are destroyed in reverse order: leg, controller,
    // loner.
    controller.local_setOwner(nullptr);
}

TEST(PathLegTest, APathCopiedWithoutASegmentHoldsItsLegsWhereTheyAre)
{
    // A copy may carry a path of no segment (its count 0): nothing evaluates
    // it, every leg that reads it holds its place.
    struct Case {
        const char* what;
        std::function<Mover*()> make;
    };
    const Case cases[] = {
        {"a Bezier leg", [] { return static_cast<Mover*>(new MoverBezier); }},
        {"a swaying Bezier leg", [] { return static_cast<Mover*>(new MoverBezierWobble); }},
        {"a leg on a path object", [] { return static_cast<Mover*>(new MoverOnPath); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A default leg is written, rewound and read into a fresh leg, then post-replicated.
        std::unique_ptr<Mover> sent(c.make());
        std::unique_ptr<Mover> leg(c.make());
        Packet bytes(Packet::NETWORK, 64);
        sent->netReplicate(bytes);
        bytes.rewindToRead();
        leg->netReplicate(bytes);
        ASSERT_FALSE(bytes.bError);
        leg->netPostReplicate();
        // The same round trip for a path object, which leaves it with no segments.
        PathObject sentPath;
        PathObject path;
        Packet pathBytes(Packet::NETWORK, 64);
        sentPath.netReplicate(pathBytes);
        pathBytes.rewindToRead();
        path.netReplicate(pathBytes);
        ASSERT_FALSE(pathBytes.bError);
        path.netPostReplicate();
        ASSERT_TRUE(path.path.isEmpty());
        if (auto* bezier = dynamic_cast<MoverBezier*>(leg.get())) {
            ASSERT_TRUE(bezier->path.isEmpty());
        }
        // Only riders on a path object are given the empty path object; Bezier legs read the empty
        // path they carry themselves.
        if (auto* rider = dynamic_cast<MoverOnPath*>(leg.get()))
            rider->local_setup(&path, 0.25f);

        Enemy owner;
        MoverController controller;
        controller.local_setOwner(&owner);
        leg->local_setController(&controller);
        leg->local_start({}, 0, nullptr);
        leg->position = {4, 5, 0};
        // Three frames of path and leg must leave the leg where it was placed.
        for (int i = 0; i < 3; ++i) {
            path.tick(0, FRAME);
            leg->step(0, FRAME);
        }
        EXPECT_EQ(leg->position, Vector3(4, 5, 0));
        // Detach leg and controller before the locals are destroyed.
        leg->local_setController(nullptr);
        controller.local_setOwner(nullptr);
    }
}
