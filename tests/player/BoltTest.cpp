// Enemy bolts on a server and two clients, fired by server code as the
// enemies' attacks are: the hit radius of each size, the first candidate
// ship only, the flight and removal, the client's animation and a bare bolt
// from the network.
#include "HostileWorld.h"

#include "engine/net/NetRole.h"
#include "engine/present/Texture.h"
#include "game/player/hostile/BulletBolt.h"
#include "game/player/hostile/BulletBolt1LargeMagenta.h"
#include "game/player/hostile/BulletBolt2.h"
#include "game/player/hostile/BulletBolt2Huge.h"
#include "game/player/hostile/BulletBolt2HugeRed.h"
#include "game/player/hostile/BulletBolt4.h"
#include "game/player/hostile/BulletBolt4Red.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

// A heading of minus a quarter turn; at speed 0 it is irrelevant, while in the flight test at 400
// units/s it makes y fall as x stays at X.
constexpr float DOWN = -std::numbers::pi_v<float> / 2;
constexpr float X = -300.0f;

// Adds a typed launcher and a per-machine health reader to HostileFixture.
struct BoltFixture : HostileFixture {
    template <class Bolt>
    Bolt* bolt(const Vector3& at, float heading, float speed)
    {
        // The lambda copies at, heading and speed, so it does not depend on the caller's variables
        // still existing when fire runs it.
        return fire<Bolt>([=](Bolt& b) { b.launch(at, heading, speed); });
    }
    // Reads health from this machine's copy of e, not from the server's object.
    int healthOn(NetRole& r, TargetEnemy* e) { return on<TargetEnemy>(r, e)->health; }
};

} // namespace

// Each pair of cases one unit apart (17/19, 25/27) brackets one bolt size's reach against a
// radius-10 ship, and the tinted kinds are checked at the same distances as the plain ones.
TEST_F(BoltFixture, TheHitRadiusIsEightTimesTheSizeWhateverTheTint)
{
    struct Case {
        const char* name;
        float distance;
        bool bHits;
        // A plain function pointer, which is why each case is a captureless lambda that receives
        // the fixture as an argument.
        BulletBolt* (*fireAt)(BoltFixture&, const Vector3&);
    };
    const Case cases[] = {
        {"huge 55", 55.0f, true, [](BoltFixture& f, const Vector3& at) -> BulletBolt* {
             return f.bolt<BulletBolt2Huge>(at, DOWN, 0.0f);
         }},
        {"huge red 55", 55.0f, true, [](BoltFixture& f, const Vector3& at) -> BulletBolt* {
             return f.bolt<BulletBolt2HugeRed>(at, DOWN, 0.0f);
         }},
        {"plain 55", 55.0f, false, [](BoltFixture& f, const Vector3& at) -> BulletBolt* {
             return f.bolt<BulletBolt2>(at, DOWN, 0.0f);
         }},
        {"plain 17", 17.0f, true, [](BoltFixture& f, const Vector3& at) -> BulletBolt* {
             return f.bolt<BulletBolt4>(at, DOWN, 0.0f);
         }},
        {"plain 19", 19.0f, false, [](BoltFixture& f, const Vector3& at) -> BulletBolt* {
             return f.bolt<BulletBolt4Red>(at, DOWN, 0.0f);
         }},
        {"large 25", 25.0f, true, [](BoltFixture& f, const Vector3& at) -> BulletBolt* {
             return f.bolt<BulletBolt1LargeMagenta>(at, DOWN, 0.0f);
         }},
        {"large 27", 27.0f, false, [](BoltFixture& f, const Vector3& at) -> BulletBolt* {
             return f.bolt<BulletBolt1LargeMagenta>(at, DOWN, 0.0f);
         }},
    };
    // Each case drops 60 units (150, 90 and so on down to -210 over seven cases), so every ship
    // stands apart from the earlier ones.
    float y = 150.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TargetEnemy* ship = makeShip({X, y, 0.0f}, 10.0f);
        c.fireAt(*this, {X + c.distance, y, 0.0f});
        // Read before frame() runs, so it names this case's bolt.
        const int id = lastFired;
        frame();
        frame();
        forEachRole([&](NetRole& r) {
            // One hit costs exactly one point: 100 becomes 99.
            EXPECT_EQ(healthOn(r, ship), c.bHits ? 99 : 100);
            EXPECT_EQ(r.lookupObject(id) == nullptr, c.bHits) << "a bolt ends at its hit";
        });
        // Killing the ship and running a frame takes it out of the candidates before the next case
        // fires.
        onServer([&] { ship->bDead = true; });
        frame();
        y -= 60.0f;
    }
}

TEST_F(BoltFixture, AnIntangibleShipIsSkippedAndOfTwoOverlappingShipsOnlyTheFirstIsHit)
{
    TargetEnemy* ghost = makeShip({X, 0.0f, 0.0f}, 10.0f);
    TargetEnemy* first = makeShip({X, 0.0f, 0.0f}, 10.0f);
    TargetEnemy* second = makeShip({X, 0.0f, 0.0f}, 10.0f);
    onServer([&] { ghost->setIntangible(true); });
    frame();
    bolt<BulletBolt4>({X, 0.0f, 0.0f}, DOWN, 0.0f);
    // At the default step of 1/60 this is about six frames.
    frames(0.1);
    forEachRole([&](NetRole& r) {
        EXPECT_EQ(healthOn(r, ghost), 100);
        EXPECT_EQ(healthOn(r, first), 99);
        EXPECT_EQ(healthOn(r, second), 100);
        EXPECT_TRUE(shotsOn(r).empty());
        // Enemy bolts leave the players' wave statistics untouched.
        EXPECT_EQ(controllerOf(r).waveStats.shotsFired, 0) << "no enemy shot counts as fired";
    });
}

TEST_F(BoltFixture, ABoltFliesStraightAtZeroDepthUntilItLeavesTheScreen)
{
    BulletBolt4* b = fire<BulletBolt4>([](BulletBolt4& x) { x.launch({X, 100.0f, 50.0f}, DOWN, 400.0f); });
    const int id = lastFired;
    // At 400 units/s a quarter second carries the bolt about 100 units down from y 100, while x
    // stays at X.
    frames(0.25);
    forEachRole([&](NetRole& r) {
        auto* copy = dynamic_cast<BulletBolt4*>(r.lookupObject(id));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->position.z, 0.0f) << "z never travels";
        // Exact equality on every machine: the clients fly their copies in step with the server.
        EXPECT_EQ(copy->position.y, b->position.y);
        EXPECT_NEAR(copy->position.x, X, 0.5f);
        EXPECT_LT(copy->position.y, 100.0f);
        EXPECT_EQ(copy->color, 0xFFFFFFFFu);
    });
    // A further second at 400 units/s takes the bolt to about y -300, where it has been removed
    // everywhere.
    frames(1.0);
    forEachRole([&](NetRole& r) { EXPECT_EQ(r.lookupObject(id), nullptr) << "removed off screen"; });
}

TEST_F(BoltFixture, ClientsAnimateTheSheetFromTheirOwnStartAndTheServerDoesNot)
{
    BulletBolt4Red* a = bolt<BulletBolt4Red>({X, 0.0f, 0.0f}, DOWN, 0.0f);
    BulletBolt4Red* b = bolt<BulletBolt4Red>({X + 40.0f, 0.0f, 0.0f}, DOWN, 0.0f);
    frames(0.1);
    Texture* sheet = sheets[4].get();
    EXPECT_EQ(a->pSkin, sheets[0]->skins[0]) << "the server keeps the placeholder";
    auto* copy = on<BulletBolt4Red>(first, a);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->color, 0xFFFF0000u);
    // The sheet has four pictures, and the phase in [0, 1) picks one: a phase of 0.6 gives index
    // 2.
    EXPECT_EQ(copy->pSkin, sheet->skins[static_cast<size_t>(copy->animationPhase * 4.0f)]);
    EXPECT_NE(a->animationPhase, b->animationPhase) << "each bolt draws its own start";
    const float before = copy->animationPhase;
    frame();
    // Adding 1 before fmod handles the wrap: a phase going from 0.95 to 0.0167 gives (0.0167 -
    // 0.95 + 1) mod 1 = 0.0667 = 4/60.
    EXPECT_NEAR(std::fmod(copy->animationPhase - before + 1.0f, 1.0f), 4.0f * testFrameStep, 1e-4);
}

TEST_F(BoltFixture, ABareBoltFromTheNetworkFliesAndDrawsNoFrame)
{
    BulletBolt* b = bolt<BulletBolt>({X, 0.0f, 0.0f}, DOWN, 10.0f);
    frames(0.2);
    forEachRole([&](NetRole& r) {
        auto* copy = on<BulletBolt>(r, b);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->animation, nullptr);
        EXPECT_EQ(copy->pSkin, sheets[0]->skins[0]);
    });
    // The client is still connected, so it accepted the bare class from the network.
    EXPECT_EQ(first.link->state, PipeLink::CONNECTED);
}
