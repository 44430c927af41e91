// The fortification (waves 54 and 114) on a server and two clients: the
// walls' release times and their barriers settling on their arcs, the
// squads' release and their sweeps, the safebox's glide and loop; and the
// whole wave played to its end with the clean sweep paid only when the
// squads, the box and every barrier were shot.
#include "waves/CensusObjects.h"
#include "waves/WaveTargets.h"
#include "waves/WaveWorld.h"

#include "game/enemies/barriers/Barrier.h"
#include "game/enemies/safeboxes/Safebox.h"
#include "game/flow/Wave.h"
#include "game/objects/Enemy.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/MoverController.h"
#include "game/objects/PathObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr float HALF_HEIGHT = 240.0f; // the wave keeps scale 1
constexpr float CENTRE_Y = 2.0f * HALF_HEIGHT;
constexpr double NOT_YET = -1.0;
constexpr float PI = 3.14159265f;
constexpr float BELOW = 1.5f * PI; // straight below the arcs' centre

// The walls, outermost first: barriers laid from angle BELOW - from x spread
// to BELOW + from x spread; released from `delay`, one every 0.25 s. Behind
// each, the squad's path (its right end at BELOW + halfSpan) and the squad,
// released from 2 s, one every `interval`.
struct WallRow {
    int barriers;
    float radius;
    float spread;
    float from; // -1: left to right, +1: right to left
    double delay;
    float pathRadius;
    float halfSpan;
    int members;
    double interval;
};
constexpr WallRow WALLS[3] = {
    {11, 600.0f, 0.1875f * PI, -1.0f, 0.0, 550.0f, 0.15f * PI, 8, 1.0},
    {7, 500.0f, 0.175f * PI, 1.0f, 0.125, 450.0f, 0.1375f * PI, 6, 1.333},
    {6, 400.0f, 0.175f * PI, -1.0f, 0.25, 350.0f, 0.1375f * PI, 4, 2.0},
};
constexpr double WALL_INTERVAL = 0.25;
constexpr double SQUAD_DELAY = 2.0;

// The formation as the server made it, in creation order.
struct Fortification {
    std::vector<EnemyGroupTimedRelease*> groups; // wall 1, squad 1, wall 2, ...
    std::vector<Barrier*> barriers;              // wall by wall
    std::vector<Enemy*> squads;                  // squad by squad
    std::vector<PathObject*> paths;
    Safebox* box = nullptr;

    Fortification(WaveWorld& w, const WaveCensus& census)
    {
        groups = censusObjectsOf<EnemyGroupTimedRelease>(w, census);
        barriers = censusObjectsOf<Barrier>(w, census);
        paths = censusObjectsOf<PathObject>(w, census);
        for (Enemy* e : censusObjectsOf<Enemy>(w, census))
            if (!dynamic_cast<EnemyGroup*>(e) && !dynamic_cast<Barrier*>(e) && !dynamic_cast<Safebox*>(e))
                squads.push_back(e);
        const auto boxes = censusObjectsOf<Safebox>(w, census);
        box = boxes.empty() ? nullptr : boxes.front();
    }
    EnemyGroupTimedRelease* wallGroup(int wall) const { return groups[static_cast<size_t>(2 * wall)]; }
    EnemyGroupTimedRelease* squadGroup(int wall) const { return groups[static_cast<size_t>(2 * wall + 1)]; }
};

int firstBarrier(int wall)
{
    return wall == 0 ? 0 : wall == 1 ? 11 : 18;
}

int firstMember(int wall)
{
    return wall == 0 ? 0 : wall == 1 ? 8 : 14;
}

Vector3 arcPoint(float radius, float angle)
{
    return {radius * std::cos(angle), CENTRE_Y + radius * std::sin(angle), 0.0f};
}

float distance(const Vector3& a, const Vector3& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

struct FortificationTest : WaveWorld {
    double since = 0.0; // seconds since the script ran

    void untilSince(double seconds)
    {
        while (since + 1e-9 < seconds && !HasFailure()) {
            onServer([&] {
                shieldShips();
                holdAttacksUnder(controllerOf(server).getLayer(GameControllerFace::LAYER_PLAY));
            });
            frame();
            since += FRAME;
        }
    }
    // Every role holds the server's object at the same point.
    void expectSameEverywhere(const OvxBase* object, const Vector3& at)
    {
        for (NetRole* role : {static_cast<NetRole*>(&first), static_cast<NetRole*>(&second)}) {
            auto* copy = on<GameObject>(*role, object);
            ASSERT_NE(copy, nullptr);
            EXPECT_NEAR(copy->position.x, at.x, 1e-3f);
            EXPECT_NEAR(copy->position.y, at.y, 1e-3f);
        }
    }
};

void expectInterval(double seconds, double interval)
{
    EXPECT_GT(seconds, interval - FRAME / 2);
    EXPECT_LT(seconds, interval + 1.5 * FRAME);
}

struct FortificationTimesTest : FortificationTest, ::testing::WithParamInterface<int> {};

} // namespace

TEST_P(FortificationTimesTest, WallsSettleOnTheirArcsSquadsSweepAndTheBoxCircles)
{
    const WaveCensus census = this->census(GetParam());
    since = FRAME; // the census ran the script's frame
    ASSERT_FALSE(HasFailure());
    const Fortification f(*this, census);
    ASSERT_EQ(f.groups.size(), 6u);
    ASSERT_EQ(f.barriers.size(), 24u);
    ASSERT_EQ(f.squads.size(), 18u);
    ASSERT_EQ(f.paths.size(), 3u);
    ASSERT_NE(f.box, nullptr);

    std::vector<double> released(24, NOT_YET), arrived(24, NOT_YET), squadReleased(18, NOT_YET);
    std::vector<Vector3> place(24);
    for (int w = 0; w < 3; ++w) {
        const WallRow& row = WALLS[w];
        for (int i = 0; i < row.barriers; ++i) {
            const float t = 2.0f * static_cast<float>(i) / static_cast<float>(row.barriers - 1);
            place[static_cast<size_t>(firstBarrier(w) + i)] = arcPoint(row.radius, BELOW + row.from * (1.0f - t) * row.spread);
        }
    }
    // Progress 0 of each path is its right end, 1 its left end.
    std::vector<Vector3> rightEnd(3), leftEnd(3);
    for (int w = 0; w < 3; ++w) {
        rightEnd[static_cast<size_t>(w)] = arcPoint(WALLS[w].pathRadius, BELOW + WALLS[w].halfSpan);
        leftEnd[static_cast<size_t>(w)] = arcPoint(WALLS[w].pathRadius, BELOW - WALLS[w].halfSpan);
    }
    Vector3 boxAt8, boxAt16_5, boxAt26_5;
    const Vector3 boxRest{0.0f, 0.8f * HALF_HEIGHT, 0.0f};
    float boxReachX = 0.0f, boxReachY = 0.0f;
    int sweepChecks = 0;
    // Squad 1's first member's step in one frame in the middle of its
    // second pass and a tenth of a second before its end.
    Vector3 leadBefore;
    float midStep = 0.0f, lateStep = 0.0f;
    const auto record = [&] {
        if (squadReleased[0] != NOT_YET) {
            const Vector3 at = f.squads[0]->getMoverController()->position;
            if (std::fabs(since - squadReleased[0] - 6.0) < FRAME / 2)
                midStep = distance(at, leadBefore);
            if (std::fabs(since - squadReleased[0] - 7.9) < FRAME / 2)
                lateStep = distance(at, leadBefore);
            leadBefore = at;
        }
        for (size_t b = 0; b < 24; ++b) {
            const Barrier* barrier = f.barriers[b];
            const int wall = b < 11 ? 0 : b < 18 ? 1 : 2;
            if (released[b] == NOT_YET && barrier->getParentObject() == f.wallGroup(wall))
                released[b] = since;
            if (arrived[b] == NOT_YET && distance(barrier->position, place[b]) < 0.5f)
                arrived[b] = since;
        }
        for (size_t m = 0; m < 18; ++m) {
            const int wall = m < 8 ? 0 : m < 14 ? 1 : 2;
            if (squadReleased[m] == NOT_YET && f.squads[m]->getParentObject() == f.squadGroup(wall))
                squadReleased[m] = since;
        }
        if (std::fabs(since - 8.0) < FRAME / 2)
            boxAt8 = f.box->position;
        if (std::fabs(since - 16.5) < FRAME / 2)
            boxAt16_5 = f.box->position;
        if (std::fabs(since - 26.5) < FRAME / 2)
            boxAt26_5 = f.box->position;
        if (since > 16.0) {
            boxReachX = std::max(boxReachX, std::fabs(f.box->position.x - boxRest.x));
            boxReachY = std::max(boxReachY, std::fabs(f.box->position.y - boxRest.y));
        }
        // The first member of each squad: right end to left end in 4 s from
        // its release, then back, and so on.
        for (int w = 0; w < 3; ++w) {
            const size_t lead = static_cast<size_t>(firstMember(w));
            for (const double pass : {4.0, 8.0, 12.0})
                if (squadReleased[lead] != NOT_YET && std::fabs(since - squadReleased[lead] - pass) < FRAME / 2) {
                    SCOPED_TRACE(testing::Message() << "squad " << w + 1 << " after " << pass << " s");
                    const bool bLeft = pass != 8.0;
                    const Vector3& end = bLeft ? leftEnd[static_cast<size_t>(w)] : rightEnd[static_cast<size_t>(w)];
                    // Where its program holds it: a chicken's body bobs around that.
                    EXPECT_LT(distance(f.squads[lead]->getMoverController()->position, end), 1.0f);
                    expectSameEverywhere(f.squads[lead], f.squads[lead]->position);
                    ++sweepChecks;
                }
        }
    };
    record();
    while (since < 26.6 && !HasFailure()) {
        untilSince(since + FRAME);
        record();
    }
    EXPECT_EQ(sweepChecks, 9);
    EXPECT_GT(midStep, 2.0f);
    EXPECT_LT(lateStep, 0.15f * midStep) << "a pass slows towards its end";

    for (int w = 0; w < 3; ++w)
        for (int i = 0; i < WALLS[w].barriers; ++i) {
            SCOPED_TRACE(testing::Message() << "wall " << w + 1 << " barrier " << i);
            const size_t b = static_cast<size_t>(firstBarrier(w) + i);
            // The queue lets one in on the first frame its timer runs out:
            // each interval may end up to a frame late.
            if (i == 0)
                EXPECT_NEAR(released[b], WALLS[w].delay + FRAME, 1.5 * FRAME);
            else
                expectInterval(released[b] - released[b - 1], WALL_INTERVAL);
            EXPECT_NEAR(arrived[b] - released[b], 2.0, 2.5 * FRAME);
            EXPECT_LT(distance(f.barriers[b]->position, place[b]), 0.5f) << "it stays";
            expectSameEverywhere(f.barriers[b], f.barriers[b]->position);
        }
    for (int w = 0; w < 3; ++w)
        for (int m = 0; m < WALLS[w].members; ++m) {
            SCOPED_TRACE(testing::Message() << "squad " << w + 1 << " member " << m);
            const size_t n = static_cast<size_t>(firstMember(w) + m);
            if (m == 0)
                EXPECT_NEAR(squadReleased[n], SQUAD_DELAY + FRAME, 1.5 * FRAME);
            else
                expectInterval(squadReleased[n] - squadReleased[n - 1], WALLS[w].interval);
        }
    // The box rests at (0, 192) at 8 s, then loops around it, once in 10 s.
    EXPECT_LT(distance(boxAt8, boxRest), 0.5f);
    EXPECT_NEAR(boxReachX, 60.0f, 0.5f);
    EXPECT_NEAR(boxReachY, 60.0f, 0.5f);
    EXPECT_LT(distance(boxAt26_5, boxAt16_5), 1.0f) << "one loop later";
    EXPECT_GT(distance(boxAt16_5, boxRest), 1.0f);
    expectSameEverywhere(f.box, f.box->position);
}

INSTANTIATE_TEST_SUITE_P(Waves, FortificationTimesTest, ::testing::Values(54, 114),
                         [](const ::testing::TestParamInfo<int>& p) { return "Wave" + std::to_string(p.param); });

// --- Played whole ---

namespace {

struct SweepCase {
    const char* what;
    int wave;
    int barriersSpared; // the last ones of the outer wall
    bool bShootBox;
    bool bPaid;
};

struct FortificationSweepTest : FortificationTest, ::testing::WithParamInterface<SweepCase> {};

// Server code: what the row shoots, one every three frames, in tree order
// (the walls before their squads), and in wave 114 what a shot UFO leaves:
// its saucer and the bird that bails out.
Enemy* nextTarget(OvxBase* play, const SweepCase& c, int& barriersShot, int& boxesShot)
{
    Enemy* pick = nullptr;
    std::function<void(OvxBase*)> walk = [&](OvxBase* node) {
        for (BasicLink* l = node->firstChild; l && !pick; l = l->next) {
            auto* o = static_cast<OvxBase*>(l);
            if (o->bDead)
                continue;
            if (dynamic_cast<EnemyGroup*>(o)) {
                walk(o);
                continue;
            }
            auto* e = dynamic_cast<Enemy*>(o);
            if (!e || e->health <= 0 || e->bIntangible)
                continue;
            if (dynamic_cast<Barrier*>(e) && barriersShot >= 24 - c.barriersSpared)
                continue;
            if (dynamic_cast<Safebox*>(e) && !c.bShootBox)
                continue;
            pick = e;
        }
    };
    walk(play);
    if (pick && dynamic_cast<Barrier*>(pick))
        ++barriersShot;
    if (pick && dynamic_cast<Safebox*>(pick))
        ++boxesShot;
    return pick;
}

} // namespace

TEST_P(FortificationSweepTest, EveryMachineAgreesToTheEndAndTheSweepNeedsEveryBarrierAndTheBox)
{
    const SweepCase& c = GetParam();
    int running = 0, barriersShot = 0, boxesShot = 0;
    double lastKill = 0.0, played = 0.0;
    played = runCampaign(c.wave, GameController::STATE_WAVE_OVER, 40.0, [&](GameController& gc) {
        if (gc.OvxBase::state != GameController::STATE_WAVE_RUNNING)
            return;
        shieldShips();
        OvxBase* play = gc.getLayer(GameControllerFace::LAYER_PLAY);
        holdAttacksUnder(play);
        if (running++ % 3 != 0)
            return;
        if (Enemy* e = nextTarget(play, c, barriersShot, boxesShot)) {
            e->kill(nullptr);
            lastKill = running * FRAME;
        }
    });
    ASSERT_FALSE(HasFailure());
    ASSERT_LT(played, 40.0) << "the wave did not end";
    EXPECT_GT(running * FRAME, 9.0) << "the last squad member comes in at 9 s";
    // The wave's record as the controller judged the sweep on entering the
    // end state.
    const Wave* w = waveOf(server);
    ASSERT_NE(w, nullptr);
    const WaveStatistics& s = controllerOf(server).waveStats;
    const bool bPaid = w->bCleanSweepOffered && !w->bCleanSweepLost && s.enemiesSpawned == s.enemiesKilled;
    const bool bLost = w->bCleanSweepLost;
    EXPECT_EQ(barriersShot, 24 - c.barriersSpared);
    EXPECT_EQ(boxesShot, c.bShootBox ? 1 : 0);
    EXPECT_EQ(bPaid, c.bPaid);
    EXPECT_EQ(bLost, c.barriersSpared > 0) << "a barrier left standing vanishes and loses the sweep";
    if (c.barriersSpared > 0 || !c.bShootBox) {
        // What is left vanishes the grace time after the last squad member.
        EXPECT_GE(running * FRAME - lastKill, 2.0);
        EXPECT_LT(running * FRAME - lastKill, 2.5);
    }
    for (NetRole* role : roles) {
        GameController& gc = controllerOf(*role);
        EXPECT_EQ(gc.OvxBase::state, GameController::STATE_WAVE_OVER) << "the wave ends in the same frame everywhere";
        EXPECT_EQ(gc.getLayer(GameControllerFace::LAYER_PLAY)->firstChild, nullptr);
        EXPECT_EQ(gc.getLayer(GameControllerFace::LAYER_WAVE)->firstChild, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Sweeps, FortificationSweepTest,
                         ::testing::Values(SweepCase{"SquadsOnly", 54, 24, false, false},
                                           SweepCase{"OneBarrierStanding", 54, 1, true, false},
                                           SweepCase{"BoxLeftAlone", 54, 0, false, false},
                                           SweepCase{"EverythingShot", 54, 0, true, true},
                                           SweepCase{"ArmedSquadsOnly", 114, 24, false, false}),
                         [](const ::testing::TestParamInfo<SweepCase>& p) { return std::string(p.param.what); });
