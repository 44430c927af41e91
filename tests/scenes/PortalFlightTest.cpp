// The ship's flight into a portal and out of one, as the windows of a
// timeline: what each writes at a time inside its window, that it writes
// nothing outside it (the ship keeps its last values), the two spins out and
// a ship that does not exist.
#include "engine/present/InterpolatedValue.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/PortalFlight.h"
#include "scenes/SceneWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr float PI = InterpolatedValue::PI;
const Vector3 UNTOUCHED(-7.0f, 9.0f, 0.0f);

struct PortalFlightTest : SceneWorld {
    std::unique_ptr<HeroShip> ship;
    void SetUp() override
    {
        SceneWorld::SetUp();
        onClient([&] { ship = std::make_unique<HeroShip>(); });
        reset();
    }
    void TearDown() override
    {
        ship.reset();
        SceneWorld::TearDown();
    }
    void reset()
    {
        ship->position = UNTOUCHED;
        ship->setScaleUniform(0.5f);
        ship->heading = 1.0f;
    }
};

} // namespace

TEST_F(PortalFlightTest, FliesStraightOnlyInsideItsWindow)
{
    struct Case {
        double t;
        bool bWrites;
        float x;
    };
    // From (-400, 0) to (3200, 0), progress (t - 0.1) / 8, window 0.1 to 8.1.
    const Case cases[] = {{0.05, false, 0}, {0.1, true, -400.0f}, {4.1, true, 1400.0f},
                          {8.0, true, -400.0f + (8.0f - 0.1f) * 0.125f * 3600.0f}, {8.1, false, 0}, {9.0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        reset();
        PortalFlight::flyStraight(ship.get(), c.t, 0.1, 8.1, 0.125f, Vector3(-400.0f, 0.0f, 0.0f),
                                  Vector3(3200.0f, 0.0f, 0.0f));
        if (c.bWrites) {
            EXPECT_FLOAT_EQ(ship->position.x, c.x);
            EXPECT_EQ(ship->position.y, 0.0f);
        } else {
            EXPECT_EQ(ship->position, UNTOUCHED);
        }
        EXPECT_EQ(ship->scale.x, 0.5f) << "the flight leaves the scale alone";
    }
}

TEST_F(PortalFlightTest, ShrinksIntoThePortalWithSixTurns)
{
    struct Case {
        double t;
        float length;
        bool bWrites;
    };
    const Case cases[] = {{6.0, 3.0000005f, false}, {6.1, 3.0000005f, true}, {7.6, 3.0000005f, true},
                          {9.05, 3.0000005f, true}, {9.05, 3.0f, true},       {9.1, 3.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        reset();
        PortalFlight::shrinkInto(ship.get(), c.t, 6.1, 9.1, c.length);
        if (!c.bWrites) {
            EXPECT_EQ(ship->scale.x, 0.5f);
            EXPECT_EQ(ship->heading, 1.0f);
            continue;
        }
        const float q = (static_cast<float>(c.t) - 6.1f) / c.length;
        EXPECT_EQ(ship->scale.x, 1.0f - q * q);
        EXPECT_EQ(ship->scale.y, 1.0f - q * q);
        EXPECT_EQ(ship->heading, -12.0f * PI * (q * q)) << "unwrapped until the ship's tick";
        EXPECT_EQ(ship->position, UNTOUCHED);
    }
    // Half-way in time a quarter of the way in: three half turns.
    reset();
    PortalFlight::shrinkInto(ship.get(), 6.1 + 1.5, 6.1, 9.1, 3.0f);
    EXPECT_NEAR(ship->heading, -3.0f * PI, 1e-5f);
    EXPECT_NEAR(ship->scale.x, 0.75f, 1e-6f);
}

TEST_F(PortalFlightTest, GrowsOutOfThePortalWithALinearOrASquaredSpin)
{
    const Vector3 from(-1200.0f, 0.0f, 0.0f), to(-200.0f, -50.0f, 0.0f);
    struct Case {
        PortalFlight::SpinOut spin;
        double t;
        float heading; // turns of 2 pi
    };
    // Half-way: e = 0.75, scale 0.75; six turns times 0.5 or 0.25 left.
    const Case cases[] = {{PortalFlight::SpinOut::LINEAR, 4.6, -3.0f}, {PortalFlight::SpinOut::SQUARED, 4.6, -1.5f},
                          {PortalFlight::SpinOut::LINEAR, 3.1, -6.0f}, {PortalFlight::SpinOut::SQUARED, 3.1, -6.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        reset();
        PortalFlight::growOutOf(ship.get(), c.t, 3.1, 6.1, 3.0f, from, to, c.spin);
        const float p = (static_cast<float>(c.t) - 3.1f) / 3.0f;
        const float e = 1.0f - (1.0f - p) * (1.0f - p);
        EXPECT_EQ(ship->position, Vector3(-1200.0f + e * 1000.0f, e * -50.0f, 0.0f));
        EXPECT_EQ(ship->scale.x, e);
        EXPECT_NEAR(ship->heading, c.heading * 2.0f * PI, 1e-4f);
    }
    // Outside the window nothing moves; the last values stay.
    for (double t : {3.0, 6.1, 7.0}) {
        reset();
        PortalFlight::growOutOf(ship.get(), t, 3.1, 6.1, 3.0f, from, to, PortalFlight::SpinOut::LINEAR);
        EXPECT_EQ(ship->position, UNTOUCHED);
        EXPECT_EQ(ship->heading, 1.0f);
    }
    // The window's last tick at 60 steps a second stops just short of its
    // end values: the clock there is just under 6.1 and the window is
    // compared in single precision.
    reset();
    const double lastTick = 6.1 - 1.0 / 60;
    PortalFlight::growOutOf(ship.get(), lastTick, 3.1, 6.1, 3.0f, from, to, PortalFlight::SpinOut::LINEAR);
    EXPECT_LT(ship->position.x, -200.0f);
    EXPECT_LT(ship->scale.x, 1.0f);
    EXPECT_LT(ship->heading, 0.0f);
}

TEST_F(PortalFlightTest, AShipThatDoesNotExistIsLeftAlone)
{
    PortalFlight::flyStraight(nullptr, 1.0, 0.1, 8.1, 0.125f, Vector3(), Vector3());
    PortalFlight::shrinkInto(nullptr, 7.0, 6.1, 9.1, 3.0f);
    PortalFlight::growOutOf(nullptr, 4.0, 3.1, 6.1, 3.0f, Vector3(), Vector3(), PortalFlight::SpinOut::SQUARED);
    SUCCEED();
}
