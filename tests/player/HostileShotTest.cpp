// The enemies' other shots and the bosses' thrown objects on a server and two
// clients, fired by server code: one table of hit distances, the invader's
// grid, the chunk's spin, trail and picture, the food's stay inside the play
// field, the machines' own spins, and picture indices out of the sheet from
// a launch and from a copy.
#include "HostileWorld.h"

#include "engine/core/Packet.h"
#include "engine/net/NetRole.h"
#include "engine/present/ParticleGroup.h"
#include "engine/present/Texture.h"
#include "game/player/hostile/BulletBossInvaderChunk.h"
#include "game/player/hostile/BulletDroppings.h"
#include "game/player/hostile/BulletInvader.h"
#include "game/player/hostile/BulletLaunchChick.h"
#include "game/player/hostile/BulletLaunchChicken.h"
#include "game/player/hostile/BulletLaunchFood.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr float PI = std::numbers::pi_v<float>;
// This is the heading for the launches below. With speed 0 a shot stays where it was put, so the
// heading does not move it.
constexpr float DOWN = -PI / 2;
constexpr float X = -300.0f;

constexpr int CHUNK_FRAMES = 7; // the data set's sheets
// The number of food kinds, which is the frame count of the ironchefProjectiles sheet.
constexpr int FOOD_KINDS = 5;

using Fire = DamageSource* (*)(HostileFixture&, const Vector3&);

// Fires a shot of type Shot at `at` with speed 0, so any hit comes from where it sits.
template <class Shot>
DamageSource* still(HostileFixture& f, const Vector3& at)
{
    return f.fire<Shot>([=](Shot& s) { s.launch(at, DOWN, 0.0f); });
}
// Works like still, but for shots whose launch takes a picture index first; the index here is 1.
template <class Shot>
DamageSource* stillWithIndex(HostileFixture& f, const Vector3& at)
{
    return f.fire<Shot>([=](Shot& s) { s.launch(1, at, DOWN, 0.0f); });
}

// Counts direct children only, following the next links from firstChild.
size_t childCount(OvxBase& o)
{
    size_t n = 0;
    for (BasicLink* c = o.firstChild; c; c = c->next)
        ++n;
    return n;
}

} // namespace

TEST_F(HostileFixture, EachShotHitsAShipOfRadiusTenWithinItsOwnRadius)
{
    struct Case {
        const char* name;
        float shipX;    // the ship's x; the shot sits at X
        bool bHits;
        Fire fireAt;
    };
    // Each pair of rows brackets one shot's reach against a radius-10 ship: a hit at the nearer
    // distance, a miss at the farther.
    const Case cases[] = {
        {"droppings 17", X + 17.0f, true, &still<BulletDroppings>},
        {"droppings 19", X + 19.0f, false, &still<BulletDroppings>},
        // The invader hits from its drawn point: X snaps to itself, so a
        // ship 19 away is hit and 21 away not ...
        {"invader 19", X + 19.0f, true, &still<BulletInvader>},
        {"invader 21", X + 21.0f, false, &still<BulletInvader>},
        {"chunk 27", X + 27.0f, true, &stillWithIndex<BulletBossInvaderChunk>},
        {"chunk 29", X + 29.0f, false, &stillWithIndex<BulletBossInvaderChunk>},
        {"chicken 25", X + 25.0f, true, &still<BulletLaunchChicken>},
        {"chick 25", X + 25.0f, false, &still<BulletLaunchChick>},
        {"chick 19", X + 19.0f, true, &still<BulletLaunchChick>},
        {"food 19", X + 19.0f, true, &stillWithIndex<BulletLaunchFood>},
        {"food 21", X + 21.0f, false, &stillWithIndex<BulletLaunchFood>},
    };
    // Each case gets its own row, 40 lower than the last. The eleven cases run from y = 200 down
    // to y = -200, inside the 240 above and below that the camera shows.
    float y = 200.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TargetEnemy* ship = makeShip({c.shipX, y, 0.0f}, 10.0f);
        c.fireAt(*this, {X, y, 0.0f});
        const int id = lastFired;
        frame();
        frame();
        forEachRole([&](NetRole& r) {
            // A hit takes one point from the default health of 100.
            EXPECT_EQ(on<TargetEnemy>(r, ship)->health, c.bHits ? 99 : 100);
            EXPECT_EQ(r.lookupObject(id) == nullptr, c.bHits) << "a shot ends at its hit";
            EXPECT_EQ(controllerOf(r).waveStats.shotsFired, 0) << "no enemy shot counts as fired";
        });
        // The server flags the ship and any surviving shot as dead, and the next frame removes
        // them. This way no case meets the leftovers of the one before.
        onServer([&] {
            ship->bDead = true;
            if (OvxBase* shot = server.lookupObject(id))
                shot->bDead = true;
        });
        frame();
        y -= 40.0f;
    }
}

TEST(InvaderGridTest, EachCoordinateSnapsToTheNearestTenHalvesAwayFromZero)
{
    // 15 becomes 20 and -15 becomes -20, so halves round away from zero. -285.1 is nearer -290
    // than -280.
    const float cases[][2] = {{14.9f, 10.0f}, {15.0f, 20.0f}, {-15.0f, -20.0f}, {-14.9f, -10.0f},
                              {0.0f, 0.0f},   {4.9f, 0.0f},   {-285.1f, -290.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(BulletInvader::snapped(c[0]), c[1]) << c[0];
}

TEST_F(HostileFixture, AnInvaderShotHitsFromItsDrawnPointNotItsTrueOne)
{
    // Truly 20.5 away, drawn 17 away: hit.
    TargetEnemy* near = makeShip({-297.0f, 0.0f, 0.0f}, 10.0f);
    fire<BulletInvader>([](BulletInvader& s) { s.launch({-276.5f, 0.0f, 0.0f}, DOWN, 0.0f); });
    frame();
    // Truly 19 away, drawn 23 away: no hit.
    TargetEnemy* far = makeShip({-303.0f, 120.0f, 0.0f}, 10.0f);
    auto* b = fire<BulletInvader>([](BulletInvader& s) { s.launch({-284.0f, 120.0f, 0.0f}, DOWN, 0.0f); });
    frame();
    forEachRole([&](NetRole& r) {
        EXPECT_EQ(on<TargetEnemy>(r, near)->health, 99);
        EXPECT_EQ(on<TargetEnemy>(r, far)->health, 100);
        auto* copy = on<BulletInvader>(r, b);
        ASSERT_NE(copy, nullptr);
        // Every copy keeps the snapped point in position and the launch point in exactPosition:
        // -284 snaps to -280.
        EXPECT_EQ(copy->position.x, -280.0f);
        EXPECT_EQ(copy->exactPosition.x, -284.0f);
    });
}

TEST_F(HostileFixture, AChunkSpinsARadianASecondAndTrailsTwoSquaresEveryTenthOnTheClients)
{
    // Launched with heading 0.3 and speed 0. The spin is measured on the server's chunk, which
    // shows frame 3 of its sheet.
    auto* c = fire<BulletBossInvaderChunk>(
        [](BulletBossInvaderChunk& s) { s.launch(3, {X, 0.0f, 0.0f}, 0.3f, 0.0f); });
    const double start = c->rotation.z;
    frames(1.0);
    EXPECT_NEAR(c->rotation.z - start, 1.0, 0.05) << "whatever its speed";
    forEachRole([&](NetRole& r) {
        auto* copy = on<BulletBossInvaderChunk>(r, c);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->frame, 3);
        // sheets[7] is invaderBoss in SHEETS order, and the chosen frame picks its skin.
        EXPECT_EQ(copy->pSkin, sheets[7]->skins[3]);
        EXPECT_EQ(copy->color, 0xFFFFD0FFu);
        OvxBase& back = *backLayers[&r];
        // Trails are drawn only on the clients, so the server's back layer stays empty.
        if (&r == &server) {
            EXPECT_EQ(childCount(back), 0u);
            return;
        }
        // About ten trails in a second, of two squares each.
        EXPECT_GE(childCount(back), 8u);
        EXPECT_LE(childCount(back), 11u);
        // The first child must be a ParticleGroup holding at most two squares.
        auto* group = dynamic_cast<ParticleGroup*>(static_cast<OvxBase*>(back.firstChild));
        ASSERT_NE(group, nullptr);
        EXPECT_LE(childCount(*group), 2u);
    });
}

TEST_F(HostileFixture, PictureIndicesOutsideTheSheetAreClampedFromALaunchAndFromACopy)
{
    // 99 lies past the chunk's last frame, and -7 lies below the first food kind.
    auto* high = fire<BulletBossInvaderChunk>(
        [](BulletBossInvaderChunk& s) { s.launch(99, {X, 0.0f, 0.0f}, DOWN, 0.0f); });
    auto* low = fire<BulletLaunchFood>([](BulletLaunchFood& s) { s.launch(-7, {X, 50.0f, 0.0f}, DOWN, 0.0f); });
    frame();
    forEachRole([&](NetRole& r) {
        EXPECT_EQ(on<BulletBossInvaderChunk>(r, high)->frame, CHUNK_FRAMES - 1);
        EXPECT_EQ(on<BulletBossInvaderChunk>(r, high)->pSkin, sheets[7]->skins[CHUNK_FRAMES - 1]);
        EXPECT_EQ(on<BulletLaunchFood>(r, low)->kind, 0);
    });
    // The first client's link survives the clamped values.
    EXPECT_EQ(first.link->state, PipeLink::CONNECTED);

    // A copy that carries indices outside the sheets.
    NetRole::Scope scope(&first);
    struct Case {
        int index;
        int expected;
    };
    // Each index clamps to the nearest end: 1000000 goes to 6, and both -1 and INT32_MIN go to 0.
    for (Case c : {Case{1000000, CHUNK_FRAMES - 1}, Case{-1, 0}, Case{INT32_MIN, 0}}) {
        BulletBossInvaderChunk from;
        from.frame = c.index;
        // Each case writes `from` into a packet, rewinds it and reads it into `to`. The clamp is
        // checked only after netPostReplicate.
        Packet p(Packet::NETWORK, 64);
        from.netReplicate(p);
        p.rewindToRead();
        BulletBossInvaderChunk to;
        to.netReplicate(p);
        // A false bError means the read stayed inside what was written.
        ASSERT_FALSE(p.bError);
        to.netPostReplicate();
        EXPECT_EQ(to.frame, c.expected) << c.index;
        EXPECT_EQ(to.pSkin, sheets[7]->skins[static_cast<size_t>(c.expected)]);
    }
    // One past the last kind gives 4, and -3 gives 0.
    for (Case c : {Case{FOOD_KINDS, FOOD_KINDS - 1}, Case{-3, 0}}) {
        BulletLaunchFood from;
        from.kind = c.index;
        Packet p(Packet::NETWORK, 64);
        from.netReplicate(p);
        p.rewindToRead();
        BulletLaunchFood to;
        to.netReplicate(p);
        to.netPostReplicate();
        EXPECT_EQ(to.kind, c.expected) << c.index;
    }
}

TEST_F(HostileFixture, FoodOffScreenLivesUntilItLeavesTheFieldMovingOutward)
{
    // Thrown from beyond the left edge towards the right: off screen, inside
    // no field, but flying back in.
    auto* in = fire<BulletLaunchFood>([](BulletLaunchFood& s) { s.launch(2, {-460.0f, 0.0f, 0.0f}, 0.0f, 300.0f); });
    const int inId = lastFired;
    // Same start but heading left (PI): off screen and moving further out, so it ends.
    fire<BulletLaunchFood>([](BulletLaunchFood& s) { s.launch(2, {-460.0f, 60.0f, 0.0f}, PI, 300.0f); });
    const int outId = lastFired;
    // A chick in the same place ends at once.
    fire<BulletLaunchChick>([](BulletLaunchChick& s) { s.launch({-460.0f, 120.0f, 0.0f}, 0.0f, 300.0f); });
    const int chickId = lastFired;
    frame();
    frame();
    forEachRole([&](NetRole& r) {
        EXPECT_NE(r.lookupObject(inId), nullptr) << "flying back into the field";
        EXPECT_EQ(r.lookupObject(outId), nullptr);
        EXPECT_EQ(r.lookupObject(chickId), nullptr);
    });
    // At 300 a second, about 2.03 s of flight from -460 puts the food near 150, past 100.
    frames(2.0);
    EXPECT_GT(in->position.x, 100.0f) << "crossed the screen";
    // Two more seconds carry it near 750, beyond the right edge at 400 and still moving outward.
    frames(2.0);
    forEachRole([&](NetRole& r) { EXPECT_EQ(r.lookupObject(inId), nullptr) << "gone out on the right"; });
}

TEST_F(HostileFixture, ThrownObjectsSpinOnTheClientsAtTheirOwnRate)
{
    auto* chicken = fire<BulletLaunchChicken>(
        [](BulletLaunchChicken& s) { s.launch({X, 0.0f, 0.0f}, DOWN, 0.0f); });
    auto* food = fire<BulletLaunchFood>([](BulletLaunchFood& s) { s.launch(0, {X, 80.0f, 0.0f}, DOWN, 0.0f); });
    // The server's rotation stays at its start while each client's copy turns.
    const float foodStart = food->rotation.z;
    frames(0.5);
    EXPECT_EQ(chicken->rotation.z, 0.0f) << "the server draws no spin";
    EXPECT_EQ(food->rotation.z, foodStart);
    // On each client the chicken's spin magnitude lies in [2π, 4π) and the food's in [4π, 8π).
    for (PipeClient* c : {&first, &second}) {
        auto* copy = on<BulletLaunchChicken>(*c, chicken);
        ASSERT_NE(copy, nullptr);
        EXPECT_GE(std::fabs(copy->spin), 2.0f * PI);
        EXPECT_LT(std::fabs(copy->spin), 4.0f * PI);
        EXPECT_NE(copy->rotation.z, 0.0f);
        auto* f = on<BulletLaunchFood>(*c, food);
        EXPECT_GE(std::fabs(f->spin), 4.0f * PI);
        EXPECT_LT(std::fabs(f->spin), 8.0f * PI);
    }
}

TEST_F(HostileFixture, AClientJoiningMidFlightReceivesTheThrownObjectsAndTheChunk)
{
    auto* food = fire<BulletLaunchFood>([](BulletLaunchFood& s) { s.launch(4, {X, 0.0f, 0.0f}, 0.0f, 50.0f); });
    auto* chunk = fire<BulletBossInvaderChunk>(
        [](BulletBossInvaderChunk& s) { s.launch(5, {X, 80.0f, 0.0f}, 0.0f, 50.0f); });
    auto* invader = fire<BulletInvader>([](BulletInvader& s) { s.launch({X, -80.0f, 0.0f}, 0.0f, 50.0f); });
    frames(0.2);
    // A client connects after 0.2 s of flight. Five frames, each followed by a tick of the late
    // client, deliver the existing shots to it.
    PipeClient late;
    server.connect(late);
    for (int i = 0; i < 5; ++i) {
        frame();
        late.tick(0, 0);
    }
    auto* f = on<BulletLaunchFood>(late, food);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->kind, 4);
    // sheets[10] is ironchefProjectiles, so kind 4 picks its fifth skin.
    EXPECT_EQ(f->pSkin, sheets[10]->skins[4]);
    EXPECT_EQ(f->speed, 50.0f);
    auto* c = on<BulletBossInvaderChunk>(late, chunk);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->frame, 5);
    EXPECT_EQ(c->pSkin, sheets[7]->skins[5]);
    auto* v = on<BulletInvader>(late, invader);
    ASSERT_NE(v, nullptr);
    // The invader's exact point arrives within 5 of the server's.
    EXPECT_NEAR(v->exactPosition.x, invader->exactPosition.x, 5.0f);
    EXPECT_EQ(v->speed, 50.0f);
    const float before = f->position.x;
    // A further tick of the late client alone moves the copy's x forward, since it heads at 0 with
    // speed 50.
    late.tick(0.0, 0.1);
    EXPECT_GT(f->position.x, before) << "the copy flies on";
}
