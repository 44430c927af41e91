// The hit tests of collision shapes: swept circles, points, beams and cones,
// on shapes whose owners sit where each case puts them.
#include "engine/core/Ovx.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/GameObject.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Installs the fixture's engine as the global ovx for each test. The shapes read frameNumber from
// it.
struct ShapeFixture : ::testing::Test {
    Ovx engine;
    void SetUp() override { ovx = &engine; }
    void TearDown() override { ovx = nullptr; }

    // A fresh owner with one shape of `radius` at its origin.
    struct Body {
        GameObject owner;
        CollisionShape* shape = new CollisionShape;
        explicit Body(float radius)
        {
            owner.shapes.addChild(shape);
            // Ties the shape to its owner with no offset and the given radius. The shape also sits
            // in the owner's shapes list, so it follows the owner's moves.
            shape->local_setup(&owner, {0.0f, 0.0f, 0.0f}, radius);
        }
    };

    // Puts the body at `from` in one frame and at `to` in the next.
    void move(Body& b, Vector3 from, Vector3 to)
    {
        // Each position is set in a frame of its own. The first update of the second frame takes
        // `from` as the previous centre and `to` as the current one.
        ++engine.frameNumber;
        b.owner.setPosition(from.x, from.y, from.z);
        ++engine.frameNumber;
        b.owner.setPosition(to.x, to.y, to.z);
    }
    // The same position in both frames, so the body has no move to sweep.
    void place(Body& b, Vector3 at) { move(b, at, at); }
};

} // namespace

TEST_F(ShapeFixture, SweptCircleTestTakesItsSamplesFromTheCurrentCentreBack)
{
    struct Case {
        const char* what;
        float radius;
        Vector3 from, to; // the shape's move in one frame
        float otherRadius;
        Vector3 other;
        bool bHit;
    };
    const Case cases[] = {
        {"20 apart, still: touching is no hit", 10, {0, 0, 0}, {0, 0, 0}, 10, {20, 0, 0}, false},
        {"19.99 apart, still", 10, {0, 0, 0}, {0, 0, 0}, 10, {19.99f, 0, 0}, true},
        // Moved 100 with radius 5: int(100 / 10 + 1) = 11 samples at 0,
        // 9.09, ..., 90.9 units back from the current centre.
        {"11 samples: the last reaches 95.5", 5, {100, 0, 0}, {0, 0, 0}, 0, {95.5f, 0, 0}, true},
        {"11 samples: 96 lies past the last", 5, {100, 0, 0}, {0, 0, 0}, 0, {96, 0, 0}, false},
        {"11 samples: the previous centre itself is not sampled", 5, {100, 0, 0}, {0, 0, 0}, 0, {100, 0, 0}, false},
        {"11 samples: between two samples", 5, {100, 0, 0}, {0, 0, 0}, 0, {50, 2, 0}, true},
        // Moved exactly its diameter: the swept branch with samples at 0 and 5.
        {"exact diameter: swept", 5, {10, 0, 0}, {0, 0, 0}, 0, {7.4f, 0, 0}, true},
        {"exact diameter: past the second sample", 5, {10, 0, 0}, {0, 0, 0}, 0, {10.5f, 0, 0}, false},
        {"less than the diameter: the static test", 5, {9, 0, 0}, {0, 0, 0}, 0, {7.4f, 0, 0}, false},
        {"no size and not moved: the static test", 0, {0, 0, 0}, {0, 0, 0}, 5, {3, 0, 0}, true},
        {"no size and moved: no hit", 0, {1, 0, 0}, {0, 0, 0}, 5, {0.5f, 0, 0}, false},
    };
    // Each case is checked twice, against a shape and against a bare sphere at the same place, and
    // both must agree.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Body a(c.radius);
        Body b(c.otherRadius);
        // b is placed first and still, so only a's move is swept.
        place(b, c.other);
        move(a, c.from, c.to);
        EXPECT_EQ(a.shape->collidesWith(*b.shape), c.bHit);
        EXPECT_EQ(a.shape->collidesWithSphere(c.other, c.otherRadius), c.bHit);
    }
}

TEST_F(ShapeFixture, AShapeScaledToAlmostNothingThatJumpsFarTestsTheWholeMove)
{
    Body a(10.0f);
    // The radius becomes 1e-8 but stays above zero. By the one-sample-per-radius rule of the swept
    // cases, a 1e6 move would need about 1e14 samples. Even so, a point midway and within reach is
    // expected to hit, while points 2 off the path or behind the start are not.
    a.owner.setScaleUniform(1e-9f);
    move(a, {0, 0, 0}, {1e6f, 0, 0});
    ASSERT_GT(a.shape->radius, 0.0f);
    EXPECT_TRUE(a.shape->collidesWithSphere({5e5f, 0.5f, 0}, 1.0f)) << "on the way";
    EXPECT_FALSE(a.shape->collidesWithSphere({5e5f, 2.0f, 0}, 1.0f)) << "beside the way";
    EXPECT_FALSE(a.shape->collidesWithSphere({-2.0f, 0, 0}, 1.0f)) << "behind the start";
}

// Only the first setPosition in a frame moves the old centre into previousCentre. Later ones in
// that frame change only centre.
TEST_F(ShapeFixture, PreviousCentreIsTakenAtTheFirstUpdateOfAFrameOnly)
{
    Body a(5.0f);
    ++engine.frameNumber;
    a.owner.setPosition(10, 0, 0);
    ++engine.frameNumber;
    a.owner.setPosition(20, 0, 0);
    EXPECT_EQ(a.shape->previousCentre.x, 10.0f);
    a.owner.setPosition(30, 0, 0); // the same frame
    EXPECT_EQ(a.shape->previousCentre.x, 10.0f);
    EXPECT_EQ(a.shape->centre.x, 30.0f);
    ++engine.frameNumber;
    a.owner.setPosition(35, 0, 0);
    EXPECT_EQ(a.shape->previousCentre.x, 30.0f);
}

TEST_F(ShapeFixture, ShapesFollowTheirOwnersScaleAndOffset)
{
    GameObject owner;
    auto* shape = new CollisionShape;
    owner.shapes.addChild(shape);
    shape->local_setup(&owner, {10.0f, 0.0f, 0.0f}, 4.0f);
    // Scale 2 doubles both the radius (4 → 8) and the offset (10 → 20), giving centre x 100 + 20.
    owner.setScaleUniform(2.0f);
    owner.setPosition(100, 50, 0);
    EXPECT_FLOAT_EQ(shape->radius, 8.0f);
    EXPECT_FLOAT_EQ(shape->centre.x, 120.0f);
    EXPECT_FLOAT_EQ(shape->centre.y, 50.0f);
}

TEST_F(ShapeFixture, AShapeWhoseOwnerDiedTestsNothing)
{
    auto* owner = new GameObject;
    CollisionShape shape;
    // A shape outside any owner's list, given an owner directly, so the owner can be deleted while
    // the shape lives on.
    shape.local_setup(owner, {0, 0, 0}, 10.0f);
    Body other(10.0f);
    // Both shapes are radius 10 at the origin, so they overlap while the owner is alive.
    ASSERT_TRUE(shape.collidesWith(*other.shape));
    delete owner;
    // Deleting the owner clears the shape's link to it. From then on, every test against it fails
    // in either direction.
    EXPECT_EQ(shape.getOwner(), nullptr);
    EXPECT_FALSE(shape.collidesWith(*other.shape));
    EXPECT_FALSE(other.shape->collidesWith(shape));
    EXPECT_FALSE(shape.collidesWithSphere({0, 0, 0}, 10.0f));
    EXPECT_FALSE(shape.isInCone({-10, 0, 0}, 0.0f, 1.0f, false));
    // With no owner, update leaves the centre where it was.
    shape.update(); // keeps its last centre
}

TEST_F(ShapeFixture, BeamTests)
{
    const float PI = 3.1415927f;
    const float NONE = -999.0f;
    struct Case {
        const char* what;
        float radius;
        Vector3 from, to; // the circle's move in one frame
        bool bSwept;
        bool bHit;
        float distance; // NONE: not written
        float angle;
    };
    // The beam: from the origin along +x, 100 long, half width 2.
    const Case cases[] = {
        {"origin inside the circle", 10, {5, 0, 0}, {5, 0, 0}, false, true, 0.0f, PI},
        {"just behind the origin, not holding it", 10, {-5, 20, 0}, {-5, 20, 0}, false, false, NONE, NONE},
        {"beside the beam's line", 10, {50, 5, 0}, {50, 5, 0}, false, true, 42.5f, NONE},
        {"no size: met where its centre lies", 0, {50, 1, 0}, {50, 1, 0}, false, true, 50.0f, NONE},
        {"past the length: the distance is kept", 10, {109, 9, 0}, {109, 9, 0}, false, false, 107.1f, NONE},
        {"far beyond the end", 10, {111, 0, 0}, {111, 0, 0}, false, false, NONE, NONE},
        {"crossed the line, not swept", 10, {50, -30, 0}, {50, 30, 0}, false, false, NONE, NONE},
        {"crossed the line, swept", 10, {50, -30, 0}, {50, 30, 0}, true, true, std::sqrt(50.0f * 50 + 30 * 30), PI},
        {"stayed on one side, swept", 10, {50, 20, 0}, {50, 30, 0}, true, false, NONE, NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Body a(c.radius);
        move(a, c.from, c.to);
        // Both start at NONE, so a case can tell whether the call wrote them.
        float distance = NONE;
        float angle = NONE;
        // The arguments are the origin, heading 0, length 100, half width 2, the swept flag and
        // the out values.
        EXPECT_EQ(a.shape->intersectsBeam({0, 0, 0}, 0.0f, 100.0f, 2.0f, c.bSwept, &distance, &angle), c.bHit);
        EXPECT_NEAR(distance, c.distance, 1e-3f);
        if (c.angle != NONE) {
            EXPECT_NEAR(angle, c.angle, 1e-5f);
        }
        // Checked for every case, including the ones that leave the distance unwritten.
        EXPECT_FALSE(std::isnan(distance));
    }
}

TEST_F(ShapeFixture, BeamAngleOfAHitPointsFromTheCentreToTheHitPoint)
{
    Body a(10.0f);
    place(a, {50, 5, 0});
    float distance = 0;
    float angle = 0;
    ASSERT_TRUE(a.shape->intersectsBeam({0, 0, 0}, 0.0f, 100.0f, 2.0f, false, &distance, &angle));
    // From the centre (50, 5) to the hit point (42.5, 0): atan2(0 − 5, 42.5 − 50).
    EXPECT_NEAR(angle, std::atan2(-5.0f, 42.5f - 50.0f), 1e-5f);
}

TEST_F(ShapeFixture, ConeTests)
{
    struct Case {
        const char* what;
        float radius;
        Vector3 from, to;
        float spread;
        bool bSwept;
        bool bIn;
    };
    // The cone: apex at the origin, along +x.
    const Case cases[] = {
        {"spread 0: touching the axis", 10, {50, 5, 0}, {50, 5, 0}, 0.0f, false, true},
        {"spread 0: clear of the axis", 10, {50, 15, 0}, {50, 15, 0}, 0.0f, false, false},
        {"within the spread", 1, {50, 20, 0}, {50, 20, 0}, 1.0f, false, true},
        {"just outside the half spread", 1, {50, 26, 0}, {50, 26, 0}, 1.0f, false, false},
        {"behind the apex", 10, {-5, 0, 0}, {-5, 0, 0}, 1.0f, false, false},
        {"crossed the axis, swept", 5, {50, -30, 0}, {50, 30, 0}, 0.2f, true, true},
        {"crossed the axis, not swept", 5, {50, -30, 0}, {50, 30, 0}, 0.2f, false, false},
        {"crossed from behind the apex, swept", 5, {-50, -30, 0}, {50, 30, 0}, 0.2f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Body a(c.radius);
        move(a, c.from, c.to);
        // The arguments are the apex, heading 0, the case's spread and the swept flag.
        EXPECT_EQ(a.shape->isInCone({0, 0, 0}, 0.0f, c.spread, c.bSwept), c.bIn);
    }
}

TEST_F(ShapeFixture, DebugColourShowsWhatTheShapeIs)
{
    struct Case {
        const char* what;
        bool bCollector, bActive, bIntangible;
        float factor;
        int frame;
        uint32_t colour;
    };
    const Case cases[] = {
        {"plain", false, true, false, 1.0f, 2, 0xFF40FF00u},
        {"collector", true, true, false, 1.0f, 2, 0xFFFFFF00u},
        {"factor 0, even frame", false, true, false, 0.0f, 2, 0xFFFF0000u},
        {"factor 0, odd frame", false, true, false, 0.0f, 3, 0xFFFFFF00u},
        {"inactive", true, false, false, 0.0f, 2, 0xFF800000u},
        {"intangible owner", false, false, true, 1.0f, 2, 0xFF000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Body a(5.0f);
        a.shape->bCollector = c.bCollector;
        a.shape->bActive = c.bActive;
        a.owner.bIntangible = c.bIntangible;
        a.shape->damageFactor = c.factor;
        // Set directly because a shape with damage factor 0 alternates its colour with the frame's
        // parity.
        engine.frameNumber = c.frame;
        EXPECT_EQ(a.shape->debugColor(), c.colour);
    }
}
