// Wave 117 on a server and two clients, on the field of scale 1.5: the
// danger label on the clients only; the three ring centres gliding down
// from 720 units up; barriers riding them; astronauts orbiting a third of a
// turn apart; 48 chickens coming down from above the centre a quarter
// second apart and dancing four seconds round each astronaut in turn; a
// chicken's dance going on round an astronaut shot mid-dance; and the wave
// played to its end by scripted kills, every frame compared.
#include "waves/WaveWorld.h"
#include "waves/ZoneLabelCatcher.h"

#include "engine/net/NetRole.h"
#include "game/enemies/astronauts/Astronaut.h"
#include "game/enemies/barriers/Barrier3.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/flow/Wave.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/MoverController.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverOnPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <vector>

namespace {

constexpr float PI = std::numbers::pi_v<float>;


struct Ring {
    AnchorEnemy* centre = nullptr;
    Barrier3* barrier = nullptr;
    AnchorEnemy* orbiter = nullptr;
    Astronaut* astronaut = nullptr;
    int astronautId = 0;
};

Vector3 ringCentre(int r)
{
    const float theta = -PI / 2.0f + 2.0f * PI * static_cast<float>(r) / 3.0f;
    return {100.0f * std::cos(theta), 100.0f * std::sin(theta), 0.0f};
}

// The first live chicken or astronaut under `node` (in groups too).
Enemy* firstPerformer(OvxBase* node)
{
    for (BasicLink* c = node ? node->firstChild : nullptr; c; c = c->next) {
        auto* o = static_cast<OvxBase*>(c);
        if (o->bDead)
            continue;
        auto* e = dynamic_cast<Enemy*>(o);
        if ((dynamic_cast<Chicken*>(o) || dynamic_cast<Astronaut*>(o)) && e->health > 0)
            return e;
        if (dynamic_cast<EnemyGroup*>(o))
            if (Enemy* inside = firstPerformer(o))
                return inside;
    }
    return nullptr;
}

float distance(const Vector3& a, const Vector3& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

struct WaveThreeRingCircusTest : ZoneLabelCatcher<WaveWorld> {
    PathObject* orbit = nullptr;
    PathObject* dance = nullptr;
    Ring rings[3];
    EnemyGroupTimedRelease* troupe = nullptr;
    std::vector<Chicken*> chickens;
    std::vector<int> chickenIds;
    WaveCensus made;
    double sinceScript = 0.0;

    // The script's objects on the server, in creation order.
    void collect(int firstId)
    {
        int anchors = 0, r = 0;
        for (int id = firstId; id < server.nextObjectUID; ++id) {
            OvxBase* o = server.lookupObject(id);
            if (auto* p = dynamic_cast<PathObject*>(o)) {
                (orbit ? dance : orbit) = p;
            } else if (auto* a = dynamic_cast<AnchorEnemy*>(o)) {
                r = anchors / 2;
                (anchors % 2 == 0 ? rings[r].centre : rings[r].orbiter) = a;
                ++anchors;
            } else if (auto* b = dynamic_cast<Barrier3*>(o)) {
                rings[r].barrier = b;
            } else if (auto* s = dynamic_cast<Astronaut*>(o)) {
                rings[r].astronaut = s;
                rings[r].astronautId = id;
            } else if (auto* g = dynamic_cast<EnemyGroupTimedRelease*>(o)) {
                troupe = g;
            } else if (auto* c = dynamic_cast<Chicken*>(o)) {
                chickens.push_back(c);
                chickenIds.push_back(id);
            }
        }
        ASSERT_NE(dance, nullptr);
        ASSERT_EQ(anchors, 6);
        for (const Ring& ring : rings)
            ASSERT_TRUE(ring.barrier && ring.astronaut);
        ASSERT_NE(troupe, nullptr);
        ASSERT_EQ(chickens.size(), 48u);
    }
    void build()
    {
        parkShips(540.0f, -330.0f); // beside the lowest dances
        const int first = server.nextObjectUID;
        made = census(117);
        collect(first);
        holdFire();
        sinceScript = 2 * testFrameStep;
    }
    void step()
    {
        frame();
        sinceScript += testFrameStep;
    }
    void until(double t)
    {
        while (sinceScript + 1e-9 < t && !HasFailure())
            step();
    }
    bool released(const Chicken* c) const { return c->parent == troupe; }
    MoverOnPath* danceLeg(const Chicken* c) const
    {
        return dynamic_cast<MoverOnPath*>(c->getMoverController()->getActiveMover());
    }
    int ringDancedRound(const Chicken* c) const
    {
        if (MoverOnPath* leg = danceLeg(c))
            for (int r = 0; r < 3; ++r)
                if (leg->getTarget() == rings[r].orbiter)
                    return r;
        return -1;
    }
    // The dance circle's nearest and farthest points from its centre.
    void danceRadii(float& lo, float& hi) const
    {
        lo = 1e9f;
        hi = 0.0f;
        for (int i = 0; i < 64; ++i) {
            Vector3 p;
            EXPECT_TRUE(dance->evaluateAt(p, static_cast<float>(i) / 64.0f, nullptr));
            lo = std::min(lo, std::hypot(p.x, p.y));
            hi = std::max(hi, std::hypot(p.x, p.y));
        }
    }
    int stateOf(NetRole& role) { return controllerOf(role).OvxBase::state; }
};

} // namespace

TEST_F(WaveThreeRingCircusTest, TheWiderFieldHasADangerLabelOnTheClientsAndTheScriptSeesItsBounds)
{
    build();
    ASSERT_FALSE(HasFailure());
    for (NetRole* role : roles) {
        const Wave* w = waveOf(*role);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->playfieldScale, 1.5f);
        EXPECT_EQ(w->titleText, 1553);
        EXPECT_TRUE(w->bCleanSweepOffered);
    }
    ASSERT_EQ(caughtZoneLabels.size(), 2u) << "one per client";
    for (const CaughtZoneLabel& l : caughtZoneLabels) {
        EXPECT_FALSE(l.bOnServer);
        EXPECT_FALSE(l.bSafe);
        EXPECT_FLOAT_EQ(l.size, 375.0f);
        EXPECT_EQ(l.at.x, 0.0f);
        EXPECT_EQ(l.at.y, 0.0f);
    }
    EXPECT_EQ(made.draws, 99) << "two words a chicken and one an astronaut: the script draws none";
    EXPECT_EQ(made.spawnCommands, 0);
    // From 2 halfH and 1.15 halfH above, at halfH 360.
    for (int r = 0; r < 3; ++r)
        EXPECT_GT(rings[r].centre->position.y, 680.0f) << r << ": a few frames of its glide have run";
    EXPECT_NEAR(chickens[0]->position.x, 0.0f, 1.0f);
    EXPECT_GT(chickens[0]->position.y, 400.0f);
}

TEST_F(WaveThreeRingCircusTest, CentresGlideDownInTwoSecondsAndAstronautsOrbitThemAThirdOfATurnApart)
{
    build();
    ASSERT_FALSE(HasFailure());
    until(1.0);
    for (int r = 0; r < 3; ++r)
        EXPECT_GT(distance(rings[r].centre->position, ringCentre(r)), 1.0f) << "still gliding";
    until(2.2);
    Vector3 orbitKnot;
    ASSERT_TRUE(orbit->evaluateAt(orbitKnot, -orbit->progress, nullptr));
    EXPECT_NEAR(orbitKnot.x, 200.0f, 0.1f) << "the orbit's first knot, radius 200";
    for (double t : {2.2, 5.0, 9.0}) {
        until(t);
        for (int r = 0; r < 3; ++r) {
            SCOPED_TRACE(testing::Message() << "ring " << r << " at " << t);
            const Ring& ring = rings[r];
            EXPECT_NEAR(ring.centre->position.x, ringCentre(r).x, 0.1f);
            EXPECT_NEAR(ring.centre->position.y, ringCentre(r).y, 0.1f);
            EXPECT_NEAR(ring.barrier->position.x, ring.centre->position.x, 0.1f);
            EXPECT_NEAR(ring.barrier->position.y, ring.centre->position.y, 0.1f);
            // The astronaut rides its orbit anchor: the orbit's point a
            // third of a turn on per ring, round its own centre.
            Vector3 p;
            ASSERT_TRUE(orbit->evaluateAt(p, static_cast<float>(r) / 3.0f, nullptr));
            const Vector3 want{ring.centre->position.x + p.x, ring.centre->position.y + p.y, 0.0f};
            EXPECT_NEAR(ring.orbiter->position.x, want.x, 0.5f);
            EXPECT_NEAR(ring.orbiter->position.y, want.y, 0.5f);
            EXPECT_LT(distance(ring.astronaut->position, ring.orbiter->position), 5.0f) << "it bobs as it breathes";
        }
    }
    EXPECT_NEAR(orbit->progress, std::fmod(9.0f * 0.05f, 1.0f), 0.01f) << "a turn in 20 s";
}

TEST_F(WaveThreeRingCircusTest, ChickensComeAQuarterSecondApartAndDanceFourSecondsRoundEachAstronautInTurn)
{
    build();
    ASSERT_FALSE(HasFailure());
    float lo = 0.0f, hi = 0.0f;
    danceRadii(lo, hi);
    EXPECT_NEAR(lo, 100.0f, 10.0f);
    EXPECT_NEAR(hi, 100.0f, 10.0f);
    std::vector<double> releasedAt(chickens.size(), -1.0);
    std::vector<std::vector<std::pair<int, double>>> visits(chickens.size()); // ring, since
    while (sinceScript < 17.0 && !HasFailure()) {
        step();
        for (size_t j = 0; j < chickens.size(); ++j) {
            if (releasedAt[j] < 0.0 && released(chickens[j]))
                releasedAt[j] = sinceScript;
            const int r = ringDancedRound(chickens[j]);
            if (r >= 0 && (visits[j].empty() || visits[j].back().first != r))
                visits[j].push_back({r, sinceScript});
            // Settled on its circle (2 s into a leg), it keeps the circle's
            // distance from the orbit point it dances round.
            if (MoverOnPath* leg = danceLeg(chickens[j]); leg && leg->elapsed > 2.05) {
                const float d = distance(leg->getWorldPosition(), rings[r].orbiter->position);
                EXPECT_GE(d, lo - 0.5f) << "chicken " << j;
                EXPECT_LE(d, hi + 0.5f) << "chicken " << j;
            }
        }
    }
    // Chicken 0 came in the script's frame; a release drops the frame's
    // overshoot, so each gap is a whole number of frames, at least 0.25 s.
    for (size_t j = 2; j < chickens.size(); ++j) {
        EXPECT_GE(releasedAt[j] - releasedAt[j - 1], 0.25 - 1e-9) << j;
        EXPECT_LE(releasedAt[j] - releasedAt[j - 1], 0.25 + 2.5 * testFrameStep) << j;
    }
    EXPECT_GE(releasedAt.back(), 11.75 - 1e-9);
    EXPECT_LE(releasedAt.back(), 11.75 + 50 * testFrameStep);
    // Chicken 0: astronauts 0, 1, 2, then 0 again, four seconds each.
    ASSERT_GE(visits[0].size(), 4u);
    for (size_t v = 0; v < 4; ++v) {
        EXPECT_EQ(visits[0][v].first, static_cast<int>(v % 3));
        if (v > 0) {
            EXPECT_NEAR(visits[0][v].second - visits[0][v - 1].second, 4.0, 2.5 * testFrameStep);
        }
    }
    // Each one's first dance is round astronaut 0, at its sixteenth.
    for (size_t j = 0; j < chickens.size(); ++j)
        ASSERT_FALSE(visits[j].empty() || visits[j][0].first != 0) << j;
    // Chickens 16 apart share a place: offsets a whole turn apart.
    for (size_t j = 0; j + 16 < chickens.size(); ++j) {
        Vector3 a, b;
        ASSERT_TRUE(dance->evaluateAt(a, -static_cast<float>(j) / 16.0f, nullptr));
        ASSERT_TRUE(dance->evaluateAt(b, -static_cast<float>(j + 16) / 16.0f, nullptr));
        EXPECT_NEAR(a.x, b.x, 0.01f);
        EXPECT_NEAR(a.y, b.y, 0.01f);
        MoverOnPath* leg = danceLeg(chickens[j]);
        ASSERT_NE(leg, nullptr);
        EXPECT_FLOAT_EQ(leg->offset, -static_cast<float>(j) / 16.0f);
    }
}

TEST_F(WaveThreeRingCircusTest, ChickensGoOnCirclingTheEmptyPointOfAnAstronautShotMidDance)
{
    build();
    ASSERT_FALSE(HasFailure());
    until(3.0);
    ASSERT_EQ(ringDancedRound(chickens[0]), 0);
    killOnServer(rings[0].astronaut);
    step();
    for (NetRole* role : roles)
        EXPECT_EQ(role->lookupObject(rings[0].astronautId), nullptr);
    float lo = 0.0f, hi = 0.0f;
    danceRadii(lo, hi);
    Vector3 last = chickens[0]->position;
    float moved = 0.0f;
    while (sinceScript < 3.9 && !HasFailure()) {
        step();
        ASSERT_EQ(ringDancedRound(chickens[0]), 0);
        MoverOnPath* leg = danceLeg(chickens[0]);
        const float d = distance(leg->getWorldPosition(), rings[0].orbiter->position);
        EXPECT_GE(d, lo - 0.5f);
        EXPECT_LE(d, hi + 0.5f);
        moved += distance(chickens[0]->position, last);
        last = chickens[0]->position;
    }
    EXPECT_GT(moved, 100.0f) << "half a turn of the circle a second";
    // Then on to astronaut 1 as if nothing happened.
    until(4.2);
    EXPECT_EQ(ringDancedRound(chickens[0]), 1);
}

TEST_F(WaveThreeRingCircusTest, PlayedToItsEndByScriptedKillsEveryFrameAgreesAndTheBarriersVanishLast)
{
    parkShips(540.0f, -330.0f); // beside the lowest dances
    runCampaign(117, GameController::STATE_WAVE_RUNNING, 10.0);
    ASSERT_EQ(stateOf(server), GameController::STATE_WAVE_RUNNING);
    holdFire();
    // Astronaut 1 dies mid-dance at 5 s; from 6 s on the first live
    // chicken or astronaut every tenth of a second.
    std::vector<Barrier3*> barriers = inLayer<Barrier3>(server, GameControllerFace::LAYER_PLAY);
    ASSERT_EQ(barriers.size(), 3u);
    std::vector<int> barrierIds;
    for (Barrier3* b : barriers)
        barrierIds.push_back(b->objectUID);
    const auto astronauts = inLayer<Astronaut>(server, GameControllerFace::LAYER_PLAY);
    ASSERT_EQ(astronauts.size(), 3u);
    int frames = 0, kills = 0;
    std::map<NetRole*, int> endedAt;
    double t = 0.0, essentialGoneAt = -1.0, barriersGoneAt = -1.0;
    for (int guard = 0; guard < 60 * 40 && !endedAt.count(&server) && !HasFailure(); ++guard) {
        onServer([&] {
            GameController& gc = controllerOf(server);
            if (std::abs(t - 5.0) < testFrameStep / 2)
                astronauts[1]->kill(nullptr);
            // The barriers are never shot: they are left to vanish.
            if (t > 6.0 && ++frames % 6 == 0)
                if (Enemy* e = firstPerformer(gc.getLayer(GameControllerFace::LAYER_PLAY))) {
                    e->kill(nullptr);
                    ++kills;
                }
        });
        frame();
        t += testFrameStep;
        if (essentialGoneAt < 0.0 && t > 6.0 && controllerOf(server).numEssential == 0)
            essentialGoneAt = t;
        bool bGone = true;
        for (int id : barrierIds)
            bGone = bGone && !server.lookupObject(id);
        if (bGone && barriersGoneAt < 0.0)
            barriersGoneAt = t;
        for (NetRole* role : roles)
            if (!endedAt.count(role) && stateOf(*role) == GameController::STATE_WAVE_OVER)
                endedAt[role] = frameNumber;
    }
    ASSERT_TRUE(endedAt.count(&server)) << "the wave did not end";
    for (NetRole* role : roles)
        EXPECT_EQ(endedAt[role], endedAt[&server]) << "the wave ends in the same frame everywhere";
    ASSERT_GE(essentialGoneAt, 0.0);
    ASSERT_GE(barriersGoneAt, 0.0);
    EXPECT_GE(barriersGoneAt - essentialGoneAt, 2.0);
    EXPECT_LE(barriersGoneAt - essentialGoneAt, 2.0 + 4 * testFrameStep);
    EXPECT_EQ(kills, 48 + 2);
    EXPECT_EQ(controllerOf(server).waveStats.enemiesKilled, 48 + 3) << "every chicken and astronaut";
}
