// The Photon Swarm and its streaks on a server and two clients: four streaks
// at every level, the timing by level on the wire, the twelve shared draws of
// a volley and the paths they lay, the streak's front segment (the nearest
// contact wins, 25 fps leaves no gap), the stop and the flash, removal when
// a path ends inside the field, no test of a segment of no length, a bare
// base class from the network, and two players firing over several levels.
#include "HostileWorld.h"

#include "engine/core/Packet.h"
#include "engine/net/NetRole.h"
#include "engine/present/FlashSprite.h"
#include "game/objects/BezierSegment.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/weapons/BulletSwarm0.h"
#include "game/player/weapons/BulletSwarm1.h"
#include "game/player/weapons/PhotonSwarm.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// Exercises the Photon Swarm on the hostile-shot world. Static tests check the level tables and
// the wire format of the timing; fixture tests fire streaks on the server and compare every role.
// SwarmFixture builds fake sheets for the streak ribbon and flares, and wraps the existing
// describeObject so each streak's distance, path length and stop flag join the per-object view. It
// also offers streak() to fire one along a four-knot path, plus helpers to list streaks and
// flashes on a role. drawsBetween counts how far the shared random generator moved, which ties
// each volley to a fixed number of draws on every machine.
constexpr float UP = std::numbers::pi_v<float> / 2;
constexpr float X = -300.0f;
constexpr float TRAIL = 32.0f; // the data set's streak picture is 32 wide

// How many draws lead from `before` to `after` (-1: more than `limit`).
int drawsBetween(NetRandom before, const NetRandom& after, int limit = 400)
{
    // before is a copy, so stepping it leaves the caller's generator untouched. n counts the steps
    // taken until before equals after. The limit ends the search when after is not reached,
    // returning -1.
    for (int n = 0; n <= limit; ++n) {
        // Both the index and the whole state buffer must match, so two generators at the same
        // index but in different states are not taken as equal.
        if (before.index == after.index && std::memcmp(before.state, after.state, sizeof before.state) == 0)
            return n;
        before.next();
    }
    return -1;
}

struct SwarmFixture : HostileFixture {
    // The fixture owns both textures, so their registered quads live as long as the tests.
    std::unique_ptr<Texture> ribbonSheet, flareMy;

    // `frames` pictures of w x h as the data set's sheet `name` holds them.
    static std::unique_ptr<Texture> sheet(ResourceManager& resources, const wchar_t* name, int frames, float w, float h)
    {
        auto t = std::make_unique<Texture>(static_cast<int>(w), static_cast<int>(h), 0);
        // frames - 1 quads follow the texture's own first skin, so flareMyFrames with 3 frames has
        // skins[1] and skins[2] for the registrations below.
        for (int i = 1; i < frames; ++i) {
            auto* frame = new Quad();
            frame->texture = t.get();
            frame->setSize(w, h);
            t->skins.push_back(frame);
        }
        t->registerSprites(resources, name);
        return t;
    }

    void SetUp() override
    {
        HostileFixture::SetUp();
        ribbonSheet = sheet(resources, L"bulletSwarm", 2, TRAIL, 12.0f);
        // (The shot world holds "flareMy:0" already.)
        flareMy = sheet(resources, L"flareMyFrames", 3, 64.0f, 64.0f);
        resources.addResource(flareMy->skins[1], L"flareMy:1");
        resources.addResource(flareMy->skins[2], L"flareMy:2");
        // The previous hook is copied and called first, so this one extends the shot world's view
        // rather than replacing it.
        auto previous = describeObject;
        describeObject = [previous](OvxBase& object, ObjectView& view) {
            if (previous)
                previous(object, view);
            // Distances are folded in as sixteenths; for example, a distance of 10.5 adds 168. A
            // copy lagging the server by 1/16 unit therefore changes the view.
            if (auto* s = dynamic_cast<BulletSwarm*>(&object))
                view.value = view.value * 7 + static_cast<int>(s->distance * 16.0f) +
                             static_cast<int>(s->path.length * 16.0f) + (s->bStopped ? 1 : 0);
        };
    }

    // Server code fires a streak of `Streak` for `owner` from `at` along
    // `heading` at `speed`, with knots every `step` units ahead bent aside by
    // `bends`, into the player-shot layer.
    template <class Streak = BulletSwarm0>
    Streak* streak(PlayerInfo* owner, const Vector3& at, float heading, float speed = 1000.0f,
                   std::array<float, 3> bends = {}, float step = 200.0f, float tangent = 75.0f)
    {
        return fire<Streak>(
            [=](Streak& s) {
                s.launch(owner, at, heading, speed);
                // Knot 0 is the launch point. Three knots follow, `step` apart ahead, each bent
                // aside by its entry in `bends`. The default step of 200 puts the last knot 600
                // ahead.
                s.addKnot({0, 0, 0}, {tangent, 0, 0});
                for (int k = 1; k <= 3; ++k)
                    s.addKnot({step * static_cast<float>(k), bends[static_cast<size_t>(k - 1)], 0}, {tangent, 0, 0});
            },
            shotLayer);
    }
    std::vector<BulletSwarm*> streaksOn(NetRole& r, int firstId = 0)
    {
        std::vector<BulletSwarm*> out;
        // Walks the role's player-shot layer. firstId drops streaks made before a given point,
        // relying on UIDs growing as objects are made.
        for (BasicLink* c = shotLayerOn(r)->firstChild; c; c = c->next)
            if (auto* s = dynamic_cast<BulletSwarm*>(static_cast<OvxBase*>(c)); s && s->objectUID >= firstId)
                out.push_back(s);
        return out;
    }
    size_t flashCount(NetRole& r)
    {
        size_t n = 0;
        for (BasicLink* c = effects[&r]->firstChild; c; c = c->next)
            n += dynamic_cast<FlashSprite*>(static_cast<OvxBase*>(c)) != nullptr;
        return n;
    }
};

} // namespace

TEST(PhotonSwarmPattern, FourStreaksAtEveryLevelTheLargeFromTwenty)
{
    // -20 + 40 i / 3 in single precision: -6.67 and +6.67 are not mirror
    // images to the last bit.
    auto side = [](int i) { return -20.0f + 40.0f * static_cast<float>(i) / 3.0f; };
    for (int level : {INT_MIN, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 19, 20, 25, INT_MAX}) {
        SCOPED_TRACE(level);
        // From level 20 up, every streak is LARGE. Four streaks start 20 back, spread from side
        // -20 to +20 in steps of 40/3.
        const int kind = level >= 20 ? PhotonSwarm::LARGE : PhotonSwarm::SMALL;
        const volley::Pattern expected{
            {kind, -20, side(0), 0}, {kind, -20, side(1), 0}, {kind, -20, side(2), 0}, {kind, -20, side(3), 0}};
        EXPECT_NEAR(expected[1].side, -6.67f, 0.01f);
        // side(3) is exactly 20 (40 × 3 / 3), while side(1) only comes near -6.67.
        EXPECT_EQ(expected[3].side, 20.0f);
        EXPECT_EQ(PhotonSwarm::pattern(level), expected);
    }
}

TEST(PhotonSwarmTiming, IntervalAndHeatFallToLevelTen)
{
    struct Row {
        int level;
        double interval;
        float heat;
    };
    // At level 0 and below, the values are 0.25 s and 0.1 heat. Both fall to 0.049 and 0.03 by
    // level ten and stay there. Level five sits halfway: (0.25 + 0.049) / 2 = 0.1495 and (0.1 +
    // 0.03) / 2 = 0.065.
    const Row rows[] = {{INT_MIN, 0.25, 0.1f}, {-1, 0.25, 0.1f},  {0, 0.25, 0.1f},      {5, 0.1495, 0.065f},
                        {10, 0.049, 0.03f},    {20, 0.049, 0.03f}, {INT_MAX, 0.049, 0.03f}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        EXPECT_NEAR(PhotonSwarm::intervalAt(r.level), r.interval, 1e-6);
        EXPECT_NEAR(PhotonSwarm::heatCostAt(r.level), r.heat, 1e-6f);
    }
}

TEST_F(SwarmFixture, AVolleyDrawsTwelveSharedNumbersAndLaysTheSamePathsEverywhere)
{
    // Level 19 is the highest level of the small kind.
    PlayerInfo* p = armed(PhotonSwarm::TYPE, 19);
    forEachRole([&](NetRole& r) {
        auto* gun = dynamic_cast<PhotonSwarm*>(shipOn(r, p)->getWeapon());
        ASSERT_NE(gun, nullptr);
        EXPECT_EQ(gun->fireInterval, PhotonSwarm::intervalAt(19)) << "timing from the level everywhere";
        EXPECT_EQ(gun->heatCost, PhotonSwarm::heatCostAt(19));
    });
    // The generator and the next UID are saved before the shot, so the draws and streaks of this
    // volley alone can be measured.
    const NetRandom before = server.netRandom;
    const int firstId = server.nextObjectUID;
    PlayerObject* ship = p->getShip();
    // The expected muzzle starts from the ship position passed through Packet::quantizeFloat, and
    // the 0.02 tolerances below cover the rest.
    const Vector3 from(Packet::quantizeFloat(ship->position.x), Packet::quantizeFloat(ship->position.y), 0.0f);
    pending = [&] {
        NetRole::Scope scope(&server);
        dynamic_cast<Weapon*>(ship->getWeapon())->shoot();
    };
    frame();
    // The volley moves the shared generator by exactly DRAWS_PER_VOLLEY, the same count each
    // client is checked for below.
    EXPECT_EQ(drawsBetween(before, server.netRandom), PhotonSwarm::DRAWS_PER_VOLLEY);
    const std::vector<BulletSwarm*> made = streaksOn(server, firstId);
    ASSERT_EQ(made.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const BulletSwarm& s = *made[i];
        EXPECT_NE(dynamic_cast<const BulletSwarm0*>(&s), nullptr) << "level 19 fires the small kind";
        // Heading up: forward is +y, the ship's side +x is -y turned... the
        // muzzle side runs along -x.
        const float side = -20.0f + 40.0f * static_cast<float>(i) / 3.0f;
        const Vector3 muzzle = volley::muzzlePoint(from, UP, -20.0f, side);
        EXPECT_NEAR(s.origin.x, muzzle.x, 0.02f);
        EXPECT_NEAR(s.origin.y, muzzle.y, 0.02f);
        ASSERT_EQ(s.path.countSegments(), 3);
        auto* first = static_cast<BezierSegment*>(s.path.segments.firstChild);
        auto* last = static_cast<BezierSegment*>(s.path.segments.lastChild);
        EXPECT_NEAR(first->start.x, s.origin.x, 0.02f) << "the first knot is the launch point";
        EXPECT_NEAR(first->start.y, s.origin.y, 0.02f);
        EXPECT_NEAR(first->startTangent.y, 75.0f, 0.1f) << "a forward tangent of 75";
        // When heading up, forward is +y. The last knot lies 600 up, and the bends keep its x
        // within 100 of the origin.
        EXPECT_NEAR(last->end.y - s.origin.y, 600.0f, 0.5f) << "the last knot lies 600 ahead";
        EXPECT_LE(std::fabs(last->end.x - s.origin.x), 100.0f);
        forEachRole([&](NetRole& r) {
            auto* copy = on<BulletSwarm>(r, made[i]);
            ASSERT_NE(copy, nullptr);
            ASSERT_EQ(copy->path.countSegments(), 3);
            // Segment ends are compared exactly: clients must lay bit-equal paths from the shared
            // draws.
            for (BasicLink *a = s.path.segments.firstChild, *b = copy->path.segments.firstChild; a && b;
                 a = a->next, b = b->next) {
                EXPECT_EQ(static_cast<BezierSegment*>(a)->end.x, static_cast<BezierSegment*>(b)->end.x);
                EXPECT_EQ(static_cast<BezierSegment*>(a)->end.y, static_cast<BezierSegment*>(b)->end.y);
            }
            EXPECT_EQ(copy->path.length, s.path.length);
            EXPECT_EQ(drawsBetween(before, r.netRandom), PhotonSwarm::DRAWS_PER_VOLLEY);
            // Each role also sees the ship's recoil start at -16.
            EXPECT_EQ(shipOn(r, p)->recoilOffset.from, -16.0f);
        });
    }
}

TEST_F(SwarmFixture, ALateJoinerTakesTheTimingAsRawFloats)
{
    PlayerInfo* p = armed(PhotonSwarm::TYPE, 7);
    PipeClient late;
    server.connect(late);
    for (int i = 0; i < 5; ++i) {
        frame();
        late.tick(0, 0);
    }
    auto* gun = dynamic_cast<PhotonSwarm*>(p->getShip()->getWeapon());
    auto* copy = dynamic_cast<PhotonSwarm*>(shipOn(late, p)->getWeapon());
    ASSERT_NE(copy, nullptr);
    // The copy equals the server's double rounded to float, not the double itself; a mid-level
    // interval shows the difference.
    EXPECT_EQ(copy->fireInterval, static_cast<double>(static_cast<float>(gun->fireInterval)));
    EXPECT_EQ(copy->refireDelay, static_cast<double>(static_cast<float>(gun->refireDelay)));
    EXPECT_EQ(copy->powerLevel, 7);

}

TEST(PhotonSwarmWire, TheTimingTravelsExactlyAndANonNumberIsRefused)
{
    // The cases are a finite value, NaN and infinity. The finite one arrives rounded to float; the
    // others set the packet's error flag and leave the copy holding 1.0.
    for (double interval : {0.1234567, static_cast<double>(std::nanf("")), static_cast<double>(INFINITY)}) {
        SCOPED_TRACE(interval);
        PhotonSwarm sent;
        sent.fireInterval = interval;
        sent.refireDelay = 0.3333333;
        Packet pk(Packet::NETWORK, 256);
        sent.netReplicate(pk);
        pk.rewindToRead();
        PhotonSwarm copy;
        copy.netReplicate(pk);
        EXPECT_EQ(pk.bError, !std::isfinite(interval));
        EXPECT_EQ(copy.fireInterval, std::isfinite(interval) ? static_cast<double>(static_cast<float>(interval)) : 1.0);
        // refireDelay is checked only when the read came through without error.
        if (std::isfinite(interval)) {
            EXPECT_EQ(copy.refireDelay, static_cast<double>(0.3333333f));
        }
    }
}

TEST_F(SwarmFixture, OfTwoShapesOnTheFrontSegmentTheNearerContactWinsWhateverTheListOrder)
{
    // 0.04 s frames mean 25 fps, so at the default speed of 1000 the head moves 40 per frame.
    testFrameStep = 0.04;
    PlayerInfo* owner = join();
    // At 25 fps the segment of the frame that reaches them spans head 80 to
    // 120: the far shape is met 120 along, the near one (off the line) 117.5.
    for (bool bNearFirst : {false, true}) {
        SCOPED_TRACE(bNearFirst);
        TargetEnemy *nearer = nullptr, *farther = nullptr;
        // The near shape sits 5 off the line at 125, and the far one on the line at 130. Both
        // creation orders are tried, so the list order cannot pick the winner.
        if (bNearFirst) {
            nearer = makeEnemy({X + 5.0f, 125.0f, 0.0f}, 10.0f, 1000);
            farther = makeEnemy({X, 130.0f, 0.0f}, 10.0f, 1000);
        } else {
            farther = makeEnemy({X, 130.0f, 0.0f}, 10.0f, 1000);
            nearer = makeEnemy({X + 5.0f, 125.0f, 0.0f}, 10.0f, 1000);
        }
        BulletSwarm* s = streak(owner, {X, 0.0f, 0.0f}, UP);
        for (int i = 0; i < 3; ++i)
            frame();
        forEachRole([&](NetRole& r) {
            EXPECT_LT(on<TargetEnemy>(r, nearer)->health, 1000);
            EXPECT_EQ(on<TargetEnemy>(r, nearer)->health, nearer->health);
            EXPECT_EQ(on<TargetEnemy>(r, farther)->health, 1000);
            auto* copy = on<BulletSwarm>(r, s);
            ASSERT_NE(copy, nullptr);
            EXPECT_TRUE(copy->bStopped);
            // (Distances run along the curve's own parameter: about 117.5.)
            EXPECT_NEAR(copy->stopDistance, 117.5f, 1.5f);
            // Clients must stop at the bit-exact distance the server found.
            EXPECT_EQ(copy->stopDistance, s->stopDistance);
            EXPECT_TRUE(copy->flare.bHidden) << "the flare goes at the hit";
            EXPECT_EQ(flashCount(r), &r == &server ? 0u : 1u) << "a flash on the clients";
        });
        // The tail (at 88) runs into the stop point within the next frame,
        // and the streak goes.
        frame();
        forEachRole([&](NetRole& r) { EXPECT_EQ(streaksOn(r).size(), 0u); });
        forEachRole([&](NetRole& r) { effects[&r]->deleteChildren(); });
        onServer([&] {
            nearer->bDead = true;
            farther->bDead = true;
        });
        frame();
    }
}

TEST_F(SwarmFixture, AStreakWithAnOwnerHitsEnemiesAndOneWithoutHitsShips)
{
    PlayerInfo* owner = join();
    TargetEnemy* enemy = makeEnemy({X, 60.0f, 0.0f}, 10.0f, 1000);
    TargetEnemy* ship = makeShip({X, 120.0f, 0.0f}, 10.0f, 1000);
    // With a null owner, this is an enemy's streak.
    streak(nullptr, {X, 0.0f, 0.0f}, UP);
    frames(0.5);
    EXPECT_EQ(enemy->health, 1000) << "an enemy's streak passes enemies";
    const int shipHealth = ship->health;
    EXPECT_LT(shipHealth, 1000);
    streak(owner, {X, 0.0f, 0.0f}, UP);
    frames(0.5);
    EXPECT_LT(enemy->health, 1000);
    EXPECT_EQ(ship->health, shipHealth) << "a player's streak passes ships";
    forEachRole([&](NetRole& r) {
        EXPECT_EQ(on<TargetEnemy>(r, enemy)->health, enemy->health);
        EXPECT_EQ(on<TargetEnemy>(r, ship)->health, shipHealth);
    });
}

TEST_F(SwarmFixture, AtTwentyFiveFramesASecondASmallShapeBetweenTwoFrontSegmentsIsHit)
{
    testFrameStep = 0.04;
    PlayerInfo* owner = join();
    // Heads at 40 and 80: the front half-trail alone would test 24..40 and
    // 64..80 and never the shape at 50.
    TargetEnemy* small = makeEnemy({X, 50.0f, 0.0f}, 2.0f, 1000);
    // At the default speed of 1000 and 25 fps, the head stands at 40 and then 80. The shape at 50
    // lies in the stretch between.
    BulletSwarm* s = streak(owner, {X, 0.0f, 0.0f}, UP);
    frame();
    frame();
    EXPECT_LT(small->health, 1000);
    ASSERT_TRUE(s->bStopped);
    // The streak stops near 48: the shape at 50 minus its radius of 2.
    EXPECT_NEAR(s->stopDistance, 48.0f, 3.0f);
    // 0.2 s more lets the tail reach the stop point, so the streak is gone on every role.
    frames(0.2);
    forEachRole([&](NetRole& r) { EXPECT_TRUE(streaksOn(r).empty()); });
}

TEST_F(SwarmFixture, AStreakWhosePathEndsInsideAWideFieldLeavesNothingBehind)
{
    // View scale 3: the field reaches 1200 either side; a volley at heading 0
    // from the left half ends its paths well inside.
    forEachRole([&](NetRole& r) { controllerOf(r).playfield = {-1200.0f, 720.0f, 1200.0f, -720.0f}; });
    PlayerInfo* p = armed(PhotonSwarm::TYPE, 20);
    pending = [&] {
        NetRole::Scope scope(&server);
        // fire gets the position and heading 0 directly, starting the volley at x = -1000 rather
        // than at the ship.
        dynamic_cast<Weapon*>(p->getShip()->getWeapon())->fire({-1000.0f, 0.0f, 0.0f}, 0.0f);
    };
    frame();
    forEachRole([&](NetRole& r) {
        ASSERT_EQ(streaksOn(r).size(), 4u);
        for (BulletSwarm* s : streaksOn(r))
            EXPECT_LT(s->pointAt(s->path.length).x, 0.0f) << "the path ends inside the field";
    });
    frames(1.0);
    forEachRole([&](NetRole& r) { EXPECT_EQ(streaksOn(r).size(), 0u) << "gone once the trail reached the end"; });
}

TEST_F(SwarmFixture, AShapeParkedOnTheEndOfAPathIsNotTestedAgainstASegmentOfNoLength)
{
    PlayerInfo* owner = join();
    // A path 50 long flown at 100: the head passes the end after 0.5 s and
    // the tail reaches it 0.32 s later.
    BulletSwarm* s = streak(owner, {X, 0.0f, 0.0f}, UP, 100.0f, {}, 50.0f / 3.0f, 6.25f);
    frames(0.7);
    // A distance beyond length + 16 puts the head more than half the 32-wide trail past the end.
    ASSERT_GT(s->distance, s->path.length + 16.0f);
    const Vector3 end = s->pointAt(s->path.length);
    // The enemy is placed on the end only after the head has passed it.
    TargetEnemy* parked = makeEnemy(end, 10.0f, 1000);
    frames(0.3);
    EXPECT_EQ(parked->health, 1000);
    forEachRole([&](NetRole& r) { EXPECT_EQ(streaksOn(r).size(), 0u); });
}

TEST_F(SwarmFixture, ABareStreakFromTheNetworkDrawsAndHitsNothing)
{
    PlayerInfo* owner = join();
    TargetEnemy* enemy = makeEnemy({X, 60.0f, 0.0f}, 10.0f, 1000);
    // Firing the BulletSwarm base class gives a streak with no trail and no skin.
    BulletSwarm* s = streak<BulletSwarm>(owner, {X, 0.0f, 0.0f}, UP);
    // lastFired is read at once; the server's streak may already be gone when the roles are
    // checked.
    const int id = lastFired;
    forEachRole([&](NetRole& r) {
        auto* copy = dynamic_cast<BulletSwarm*>(r.lookupObject(id));
        if (!copy)
            return; // (already gone on the server: nothing to hit with)
        EXPECT_EQ(copy->getTrailLength(), 0.0f);
        EXPECT_EQ(copy->pSkin, nullptr);
    });
    (void)s;
    frames(1.0);
    EXPECT_EQ(enemy->health, 1000);
    forEachRole([&](NetRole& r) { EXPECT_EQ(streaksOn(r).size(), 0u); });
    // The first client's link must still be connected after receiving a bare streak.
    EXPECT_EQ(first.link->state, PipeLink::CONNECTED);
}

TEST_F(SwarmFixture, TwoPlayersFiringOverSeveralLevelsStayInLockstep)
{
    PlayerInfo* one = armed(PhotonSwarm::TYPE, 0);
    PlayerInfo* two = join(OTHER_UID);
    untilFree(two);
    const Vector3 at = one->getShip()->position;
    TargetEnemy* e = makeEnemy({at.x, at.y + 150.0f, 0.0f}, 40.0f, 10000000);
    for (int level : {-1, 0, 10, 19, 20}) {
        SCOPED_TRACE(level);
        onServer([&] {
            for (PlayerInfo* p : {one, two})
                p->getShip()->setWeapon(PhotonSwarm::TYPE, std::max(level, 0));
        });
        frame();
        if (level < 0)
            forEachRole([&](NetRole& r) {
                for (PlayerInfo* p : {one, two})
                    dynamic_cast<Weapon*>(shipOn(r, p)->getWeapon())->powerLevel = level;
            });
        const NetRandom before = server.netRandom;
        const int firstId = server.nextObjectUID;
        const WaveStatistics stats = controllerOf(server).waveStats;
        holdKey(GameConfiguration::KEY_FIRE, true);
        for (int i = 0; i < 20; ++i) {
            // On every fifth frame the second player shoots once, which makes four volleys in
            // twenty frames, alongside the first player's held fire key.
            if (i % 5 == 0)
                pending = [&] {
                    NetRole::Scope scope(&server);
                    dynamic_cast<Weapon*>(two->getShip()->getWeapon())->shoot();
                };
            frame();
        }
        holdKey(GameConfiguration::KEY_FIRE, false);
        const int made = server.nextObjectUID - firstId;
        // Each volley makes four streaks, so the UIDs used here divide by four.
        ASSERT_EQ(made % 4, 0);
        ASSERT_GE(made, 4 * 5) << "the second player's four volleys and at least one of the first's";
        // For example, 24 UIDs mean 6 volleys, which is 6 × DRAWS_PER_VOLLEY draws.
        EXPECT_EQ(drawsBetween(before, server.netRandom), made / 4 * PhotonSwarm::DRAWS_PER_VOLLEY);
        const bool bLarge = level >= 20;
        for (BulletSwarm* s : streaksOn(server, firstId))
            EXPECT_EQ(dynamic_cast<BulletSwarm1*>(s) != nullptr, bLarge);
        // Every streak made counts as one shot fired in the wave statistics.
        EXPECT_EQ(controllerOf(server).waveStats.shotsFired - stats.shotsFired, made);
        // 1.5 s lets every streak end before the roles are compared.
        frames(1.5);
        forEachRole([&](NetRole& r) {
            EXPECT_EQ(drawsBetween(before, r.netRandom), made / 4 * PhotonSwarm::DRAWS_PER_VOLLEY);
            EXPECT_EQ(on<TargetEnemy>(r, e)->health, e->health);
            EXPECT_EQ(controllerOf(r).waveStats.shotsFired, controllerOf(server).waveStats.shotsFired);
            EXPECT_EQ(controllerOf(r).waveStats.shotsImpacted, controllerOf(server).waveStats.shotsImpacted);
            EXPECT_EQ(streaksOn(r).size(), 0u);
        });
    }
    EXPECT_LT(e->health, 10000000);
}

TEST_F(SwarmFixture, AClientJoiningMidFlightTakesThePathAndFliesOn)
{
    PlayerInfo* owner = join();
    TargetEnemy* far = makeEnemy({X, 200.0f, 0.0f}, 10.0f, 1000);
    // The bends of 0, 30 and -30 make the path differ from a straight one, so equal lengths on the
    // late client show that the knots arrived.
    BulletSwarm* s = streak(owner, {X, 0.0f, 0.0f}, UP, 200.0f, {0.0f, 30.0f, -30.0f});
    frames(0.1);
    PipeClient late;
    server.connect(late);
    for (int i = 0; i < 5; ++i) {
        frame();
        late.tick(0, 0);
    }
    auto* copy = dynamic_cast<BulletSwarm*>(late.lookupObject(s->objectUID));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->path.countSegments(), 3);
    EXPECT_EQ(copy->path.length, s->path.length) << "rebuilt from the same knots";
    EXPECT_NEAR(copy->distance, s->distance, 4.0f) << "within a frame of the server's";
    EXPECT_EQ(copy->speed, 200.0f);
    EXPECT_NE(copy->pSkin, nullptr);
    const float before = copy->distance;
    // The late client ticks alone, with no server frame in between.
    late.tick(0.0, 0.1);
    EXPECT_GT(copy->distance, before) << "the copy flies on";
    frames(1.5);
    EXPECT_LT(far->health, 1000) << "and the server's hits it";
}
