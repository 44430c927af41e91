// The fence waves on a server and two clients: waves 15 and 104 (fenced
// pairs and triples crossing), 42 (creatures tied to a wandering barrier),
// 53 and 85 (a falling grid of fenced rows). Their census where the draws
// vary, the formation's geometry, and every number played to its end while
// the server shoots, every frame compared.
#include "waves/CensusObjects.h"
#include "waves/FenceGridDraws.h"
#include "waves/WaveKiller.h"
#include "waves/WaveWorld.h"
#include "waves/ZoneLabelCatcher.h"

#include "engine/net/NetRandom.h"
#include "game/enemies/barriers/Barrier6.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chickens/ChickenShooter.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/fences/Fence.h"
#include "game/enemies/shells/EggShellVariant.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/Wave.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/EnemyGroupCappedRelease.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/MoverController.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverRemove.h"
#include "game/objects/movers/MoverToPoint.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace {

// Reads the state declared in OvxBase, naming it explicitly on the controller.
int stateOf(WaveWorld& w, NetRole& role)
{
    return w.controllerOf(role).OvxBase::state;
}

// Server code for whole-wave runs: the ships' shapes take part in no zap
// and no crash (both decided on the server alone), and every `every` frames the first
// live enemy in play that counts - groups searched, fences, barriers and
// shells included - dies by a kill of no player.
struct FenceWaveKiller : WaveKiller {
    // True for an enemy that is neither a Fence nor intangible.
    static bool notAFenceNorIntangible(const Enemy& e) { return !dynamic_cast<const Fence*>(&e) && !e.bIntangible; }

    explicit FenceWaveKiller(int every) : WaveKiller{every, 0, 0, notAFenceNorIntangible} {}

    // Each call switches off every shape of every server ship before it runs the base kill step,
    // so ships that appear later are covered too.
    void operator()(WaveWorld& w, GameController& gc)
    {
        for (BasicLink* c = w.rootOf(w.server).getPlayerInfoList()->firstChild; c; c = c->next)
            if (PlayerObject* ship = static_cast<PlayerInfo*>(static_cast<OvxBase*>(c))->getShip())
                for (BasicLink* s = ship->shapes.firstChild; s; s = s->next)
                    static_cast<CollisionShape*>(s)->bActive = false;
        WaveKiller::operator()(gc);
    }
};

struct FenceWavesTest : WaveWorld {};

struct PlayedCase {
    int wave;
    int every; // frames between kills
    // Wave 42's 25 + 4 + 1 includes the four inner chickens its four shells hold.
    int kills; // every creature (wave 42: inner chickens and the barrier too)
};

struct FenceWavePlayedTest : WaveWorld, ::testing::WithParamInterface<PlayedCase> {};

} // namespace

TEST_P(FenceWavePlayedTest, EveryFrameAgreesUntilTheWaveEndsInOneFrameEverywhere)
{
    const PlayedCase& c = GetParam();
    FenceWaveKiller killer{c.every};
    std::map<NetRole*, int> endedAt;
    onServer([&] {
        controllerOf(server).setWave(c.wave);
        controllerOf(server).setState(GameController::STATE_WAVE_CREATION, 0.0);
    });
    // Runs for up to 120 seconds of frames, ending once the server's wave is over.
    for (int i = 0; i < 60 * 120 && !endedAt.count(&server); ++i) {
        if (stateOf(*this, server) == GameController::STATE_WAVE_RUNNING)
            onServer([&] { killer(*this, controllerOf(server)); });
        frame();
        for (NetRole* role : roles)
            if (!endedAt.count(role) && stateOf(*this, *role) == GameController::STATE_WAVE_OVER)
                endedAt[role] = frameNumber;
        if (HasFailure())
            return;
    }
    ASSERT_TRUE(endedAt.count(&server)) << "the wave did not end";
    // Every kill is counted by the killer itself, so no creature may leave unshot.
    EXPECT_EQ(killer.kills, c.kills) << "every creature shot as it comes";
    for (NetRole* role : roles) {
        EXPECT_EQ(endedAt[role], endedAt[&server]) << "the wave ends in the same frame everywhere";
        EXPECT_EQ(controllerOf(*role).getLayer(GameControllerFace::LAYER_PLAY)->firstChild, nullptr);
        // Both the play and the wave layers must be empty on every role.
        EXPECT_EQ(controllerOf(*role).getLayer(GameControllerFace::LAYER_WAVE)->firstChild, nullptr);
    }
}

// Wave 42 is shot every third frame; the others every sixth.
INSTANTIATE_TEST_SUITE_P(Waves, FenceWavePlayedTest,
                         ::testing::Values(PlayedCase{15, 6, 40}, PlayedCase{104, 6, 60}, PlayedCase{42, 3, 25 + 4 + 1},
                                           PlayedCase{53, 6, 29}, PlayedCase{85, 6, 44}),
                         [](const ::testing::TestParamInfo<PlayedCase>& param) {
                             return "Wave" + std::to_string(param.param.wave);
                         });

// --- Waves 15 and 104 ---

namespace {

struct PairsCase {
    int wave;
    // Chickens per formation; each formation holds one fence fewer.
    int chickensEach;
    bool bShooters;
    float w, h; // the play field's half extents once the wave started
};

struct FencePairsTest : WaveWorld, ::testing::WithParamInterface<PairsCase> {};

} // namespace

// Checks twenty fenced formations: their counts, each chicken's Bezier track, and the spacing of
// the starts.
TEST_P(FencePairsTest, TwentyFencedFormationsOnTracksAtLeastFourTenthsApart)
{
    const PairsCase& c = GetParam();
    const WaveCensus census = this->census(c.wave);
    ASSERT_FALSE(HasFailure());
    const int n = c.chickensEach;
    EXPECT_EQ(census.count(EnemyGroupTimedRelease::classRecord), 1);
    EXPECT_EQ(census.count(EnemyGroup::classRecord), 20);
    EXPECT_EQ(census.count(c.bShooters ? ChickenShooter::classRecord : Chicken::classRecord), 20 * n);
    EXPECT_EQ(census.count(c.bShooters ? Chicken::classRecord : ChickenShooter::classRecord), 0);
    // The n chickens of a formation are joined by n - 1 fences.
    EXPECT_EQ(census.count(Fence::classRecord), 20 * (n - 1));
    EXPECT_EQ(census.count(MoverBezier::classRecord), 20 * n);
    EXPECT_EQ(census.count(MoverRemove::classRecord), 20 * n);
    // Tracks, speeds and each chicken's own two: redraws add more.
    EXPECT_GE(census.draws, 20 * n * 4);
    EXPECT_EQ(census.spawnCommands, 0);

    const auto groups = censusObjectsOfExactly<EnemyGroup>(*this, census);
    ASSERT_EQ(groups.size(), 20u);
    // Unlike the Exactly form, this must also gather wave 104's shooters, since the assert expects
    // 20 x n either way.
    const std::vector<Chicken*> chickens = censusObjectsOf<Chicken>(*this, census);
    ASSERT_EQ(chickens.size(), static_cast<size_t>(20 * n));
    // Formation f holds chickens f x n to f x n + n - 1.
    for (int f = 0; f < 20; ++f) {
        SCOPED_TRACE(f);
        std::vector<float> starts, ends;
        for (int j = 0; j < n; ++j) {
            Chicken* ch = chickens[static_cast<size_t>(f * n + j)];
            EXPECT_EQ(ch->group.target, groups[static_cast<size_t>(f)]);
            EXPECT_EQ(ch->bodySkin, c.bShooters ? Chicken::SKIN_METAL : Chicken::SKIN_STRIPES);
            MoverBezier* path = nullptr;
            // Takes the first Bezier mover in the chicken's mover list.
            for (BasicLink* l = ch->getMoverController()->firstChild; l && !path; l = l->next)
                path = dynamic_cast<MoverBezier*>(static_cast<OvxBase*>(l));
            ASSERT_NE(path, nullptr);
            float heading = 0.0f;
            const Vector3 a = path->path.evaluate(0.0f, &heading, false, false);
            // A parameter far past the end, where the path's end point is expected.
            const Vector3 b = path->path.evaluate(1e6f, &heading, false, false);
            // The track starts 1.2 half-heights above centre and ends as far below: on wave 15
            // that is 288 and -288.
            EXPECT_FLOAT_EQ(a.y, 1.2f * c.h);
            EXPECT_FLOAT_EQ(b.y, -1.2f * c.h);
            // The start x lies within 0.9 of the half width, with half a unit of slack below.
            EXPECT_GE(a.x, -0.9f * c.w - 0.5f);
            EXPECT_LT(a.x, 0.9f * c.w);
            starts.push_back(a.x);
            ends.push_back(b.x);
        }
        for (int j = 0; j < n; ++j) {
            // Chickens follow one another round the ring. In a pair, each ends where the other
            // began.
            EXPECT_NEAR(ends[static_cast<size_t>(j)], starts[static_cast<size_t>((j + 1) % n)], 0.01f)
                << "each ends where its neighbour started";
            if (j > 0) {
                // Neighbouring starts lie at least 0.4 half widths apart, which is 160 units on
                // wave 15.
                EXPECT_GE(std::fabs(starts[static_cast<size_t>(j)] - starts[static_cast<size_t>(j - 1)]),
                          0.4f * c.w - 0.01f);
            }
        }
    }
}

// Wave 15 flies pairs of plain chickens on a 400 by 240 half field. Wave 104 flies triples of
// shooters on 600 by 360.
INSTANTIATE_TEST_SUITE_P(Waves, FencePairsTest,
                         ::testing::Values(PairsCase{15, 2, false, 400.0f, 240.0f},
                                           PairsCase{104, 3, true, 600.0f, 360.0f}),
                         [](const ::testing::TestParamInfo<PairsCase>& param) {
                             return "Wave" + std::to_string(param.param.wave);
                         });

TEST_F(FenceWavesTest, AChickenNotShotLeavesWithoutAKillThreeSecondsBelowTheField)
{
    const WaveCensus census = this->census(15);
    // Wave 15 has 20 pairs.
    const auto chickens = censusObjectsOfExactly<Chicken>(*this, census);
    ASSERT_EQ(chickens.size(), 40u);
    // One that flies down the middle, clear of the parked ships; the server
    // shoots every other chicken as it comes in.
    int id = 0;
    // Picks a chicken whose start and end both lie within 150 of the centre line.
    for (Chicken* ch : chickens) {
        for (BasicLink* l = ch->getMoverController()->firstChild; l && !id; l = l->next)
            if (auto* path = dynamic_cast<MoverBezier*>(static_cast<OvxBase*>(l))) {
                float heading = 0.0f;
                const Vector3 a = path->path.evaluate(0.0f, &heading, false, false);
                const Vector3 b = path->path.evaluate(1e6f, &heading, false, false);
                if (std::fabs(a.x) < 150.0f && std::fabs(b.x) < 150.0f)
                    id = ch->objectUID;
            }
        if (id)
            break;
    }
    ASSERT_NE(id, 0);
    const auto fences = censusObjectsOfExactly<Fence>(*this, census);
    ASSERT_FALSE(fences.empty());
    EXPECT_EQ(fences[0]->state, Fence::STATE_ON) << "on from the first frame";
    int kills = 0;
    // Recurses into groups and kills every live chicken except the chosen one.
    std::function<void(OvxBase&)> shootOthers = [&](OvxBase& list) {
        for (BasicLink* c = list.firstChild; c; c = c->next) {
            auto* o = static_cast<OvxBase*>(c);
            if (auto* g = dynamic_cast<EnemyGroup*>(o))
                shootOthers(*g);
            else if (auto* ch = dynamic_cast<Chicken*>(o); ch && !ch->bDead && ch->health > 0 && ch->objectUID != id) {
                ch->kill(nullptr);
                ++kills;
            }
        }
    };
    // belowSince holds the time the chosen chicken first reached the bottom line at -1.2 x 240 =
    // -288.
    double belowSince = -1.0, t = 0.0;
    // Runs until the chicken is gone, or 30 seconds pass.
    while (server.lookupObject(id) && t < 30.0) {
        onServer([&] { shootOthers(*controllerOf(server).getLayer(GameControllerFace::LAYER_PLAY)); });
        frame();
        t += testFrameStep;
        if (auto* ch = dynamic_cast<Chicken*>(server.lookupObject(id)))
            if (belowSince < 0.0 && !ch->bIntangible && ch->position.y <= -1.2f * 240.0f + 0.01f)
                belowSince = t;
    }
    ASSERT_GE(belowSince, 0.0) << "reached the end of its path";
    // It is removed 3 seconds after reaching the bottom, within 0.15 s.
    EXPECT_NEAR(t - belowSince, 3.0, 0.15) << "the path ends a few frames after the bottom line";
    for (NetRole* role : roles)
        EXPECT_EQ(role->lookupObject(id), nullptr);
    // Only the shot chickens count as killed; the removed one does not.
    EXPECT_EQ(controllerOf(server).waveStats.enemiesKilled, kills) << "removed, not killed: no clean sweep";
}

// --- Wave 42 ---

TEST_F(FenceWavesTest, TheBarrierWandersInTheDangerRingAndTheBatchesComeOneAtATime)
{
    const WaveCensus census = this->census(42);
    ASSERT_FALSE(HasFailure());
    const auto barriers = censusObjectsOfExactly<Barrier6>(*this, census);
    ASSERT_EQ(barriers.size(), 1u);
    Barrier6* barrier = barriers[0];
    // The barrier is not essential, so its presence alone does not hold the wave open.
    EXPECT_FALSE(barrier->bEssential);
    const auto capped = censusObjectsOfExactly<EnemyGroupCappedRelease>(*this, census);
    ASSERT_EQ(capped.size(), 1u);
    const auto groups = censusObjectsOfExactly<EnemyGroup>(*this, census);
    // Batches are the groups queued in the capped group.
    std::vector<EnemyGroup*> batches;
    // A batch is a group whose target is the capped group.
    for (EnemyGroup* g : groups)
        if (g->group.target == capped[0])
            batches.push_back(g);
    ASSERT_EQ(batches.size(), 5u);
    EXPECT_EQ(batches[0]->parent, capped[0]) << "the first batch is in at once";
    for (size_t i = 1; i < 5; ++i)
        EXPECT_EQ(batches[i]->parent, capped[0]->getQueue()) << "waits its turn";
    holdFire();
    // Holds fire for 8 seconds; after the first 4, the barrier's x stays within 200 of centre,
    // with one unit of slack.
    for (int i = 0; i < 60 * 8; ++i) {
        frame();
        if (i > 60 * 4) {
            EXPECT_GE(barrier->position.x, -200.0f - 1.0f);
            EXPECT_LE(barrier->position.x, 200.0f + 1.0f);
        }
    }
    // Its y ends between -200 and -160, around the ring's centre at -192.
    EXPECT_LT(barrier->position.y, -160.0f);
    EXPECT_GT(barrier->position.y, -200.0f);
    // After 8 seconds without a kill, batch 1 is still queued.
    EXPECT_EQ(batches[1]->parent, capped[0]->getQueue()) << "one batch at a time";
}

TEST_F(FenceWavesTest, ABatchsFencesLightUpHalfASecondApartFromTwoSecondsOnForOneInFour)
{
    const WaveCensus census = this->census(42);
    const auto fences = censusObjectsOfExactly<Fence>(*this, census);
    // Fence 0 belongs to batch 0; fences 1 to 3 belong to batch 1.
    ASSERT_EQ(fences.size(), 25u);
    holdFire();
    // Kill batch 0's chick: batch 1 (three chicks, fences k = 0, 1, 2) comes.
    const auto chicks = censusObjectsOfExactly<Chick>(*this, census);
    killOnServer(chicks[0]);
    frame();
    double t = 0.0;
    std::map<int, std::vector<std::pair<double, int>>> changes; // fence index -> (time, state)
    for (int i = 0; i < 60 * 10; ++i) {
        frame();
        t += testFrameStep;
        for (int k = 1; k <= 3; ++k) {
            Fence* f = fences[static_cast<size_t>(k)];
            auto& seen = changes[k];
            // The first entry is the first time a fence is seen on; each entry after that records
            // a change of state.
            if (seen.empty() ? f->state == Fence::STATE_ON : seen.back().second != f->state)
                seen.emplace_back(t, f->state);
        }
    }
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const auto& seen = changes[k + 1];
        ASSERT_GE(seen.size(), 3u);
        // The first turn-on times are 2.0, 2.5 and 3.0 s for fences 1, 2 and 3.
        EXPECT_NEAR(seen[0].first, 2.0 + 0.5 * k, 3 * testFrameStep) << "first on";
        EXPECT_NEAR(seen[1].first - seen[0].first, 1.0, 2 * testFrameStep) << "on for a second";
        // One second on and three off make a 4-second cycle, on for one quarter of it.
        EXPECT_NEAR(seen[2].first - seen[1].first, 3.0, 2 * testFrameStep) << "off for three";
    }
}

TEST_F(FenceWavesTest, DestroyingTheBarrierKillsEveryFenceQueuedOnesOnTheirFirstTick)
{
    const WaveCensus census = this->census(42);
    const auto fences = censusObjectsOfExactly<Fence>(*this, census);
    const auto barriers = censusObjectsOfExactly<Barrier6>(*this, census);
    ASSERT_EQ(barriers.size(), 1u);
    holdFire();
    const int barrierId = barriers[0]->objectUID;
    std::vector<int> fenceIds;
    for (Fence* f : fences)
        fenceIds.push_back(f->objectUID);
    std::vector<int> chickIds;
    for (Chick* c : censusObjectsOfExactly<Chick>(*this, census))
        chickIds.push_back(c->objectUID);
    // Waits for up to 30 frames for the barrier to be removed.
    killOnServer(barriers[0]);
    for (int i = 0; i < 30 && server.lookupObject(barrierId); ++i)
        frame();
    ASSERT_EQ(server.lookupObject(barrierId), nullptr);
    frame();
    EXPECT_EQ(server.lookupObject(fenceIds[0]), nullptr) << "batch 0's fence";
    // The creatures of the later batches still come, untied.
    killOnServer(dynamic_cast<Enemy*>(server.lookupObject(chickIds[0])));
    for (int i = 0; i < 10; ++i)
        frame();
    // Batch 1's fences are gone on every role.
    for (int k = 1; k <= 3; ++k)
        for (NetRole* role : roles)
            EXPECT_EQ(role->lookupObject(fenceIds[static_cast<size_t>(k)]), nullptr) << "batch 1's fence " << k;
    // Chicks 1 to 3 remain on the server.
    for (int k = 1; k <= 3; ++k)
        EXPECT_NE(server.lookupObject(chickIds[static_cast<size_t>(k)]), nullptr) << "its chick comes";
}

TEST_F(FenceWavesTest, ClearingThePlayFieldWithSealedChickensLeavesNoneInEitherRole)
{
    const WaveCensus census = this->census(42);
    std::vector<int> inner;
    // Records each shell's inner creature, or 0 when the shell holds none.
    for (EggShellVariant* shell : censusObjectsOfExactly<EggShellVariant>(*this, census))
        inner.push_back(shell->content.target ? shell->content.target->objectUID : 0);
    ASSERT_EQ(inner.size(), 4u);
    for (int id : inner)
        ASSERT_NE(id, 0);
    // Clears the field on the server only; two frames pass before every role is checked.
    onServer([&] { waveOf(server)->clearPlayfield(); });
    frame();
    frame();
    for (NetRole* role : roles)
        for (int id : inner)
            EXPECT_EQ(role->lookupObject(id), nullptr);
}

// --- Waves 53 and 85 ---

namespace {

struct GridCase {
    int wave;
    bool bShooters;
    int chickens;
    // Words drawn by the census: four per chicken plus one per vertical candidate.
    int draws;
    // Chickens in each of the ten rows, top row first.
    std::vector<int> rowSizes;
    float spacing; // units between column centres
};

struct FenceGridTest : WaveWorld, ::testing::WithParamInterface<GridCase> {};

} // namespace

TEST_P(FenceGridTest, TenRowsOfJitteredColumnsWithOneHorizontalFenceInTheLastRow)
{
    const GridCase& c = GetParam();
    const WaveCensus census = this->census(c.wave);
    ASSERT_FALSE(HasFailure());
    // For wave 53 that is rows of 3 under rows of 3: 8 x 3 + 2 = 26 fence draws. Wave 85 gives 6 x
    // 5 + 4 + 3 + 2 = 39.
    EXPECT_EQ(census.draws, c.draws);
    EXPECT_EQ(census.count(c.bShooters ? ChickenShooter::classRecord : Chicken::classRecord), c.chickens);
    EXPECT_EQ(census.count(MoverToPoint::classRecord), c.chickens);
    EXPECT_EQ(census.count(MoverRemove::classRecord), c.chickens);
    const auto rows = censusObjectsOfExactly<EnemyGroup>(*this, census);
    ASSERT_EQ(rows.size(), 10u);
    const std::vector<Chicken*> chickens = censusObjectsOf<Chicken>(*this, census);
    ASSERT_EQ(static_cast<int>(chickens.size()), c.chickens);
    // Shooters use a 1.5 scale for the start band.
    const float s = c.bShooters ? 1.5f : 1.0f;
    size_t next = 0;
    int horizontal = 0, vertical = 0;
    const auto fences = censusObjectsOfExactly<Fence>(*this, census);
    const auto points = censusObjectsOfExactly<MoverPoint>(*this, census);
    ASSERT_EQ(static_cast<int>(points.size()), c.chickens);
    std::map<const OvxBase*, int> rowOf;
    for (int r = 0; r < 10; ++r) {
        SCOPED_TRACE(r);
        const int n = c.rowSizes[static_cast<size_t>(r)];
        for (int j = 0; j < n; ++j, ++next) {
            Chicken* ch = chickens[next];
            rowOf[ch] = r;
            EXPECT_EQ(ch->group.target, rows[static_cast<size_t>(r)]);
            // Column j's centre: with n = 3 and spacing 240, the centres are -240, 0 and 240.
            const float centre = (static_cast<float>(j) - static_cast<float>(n) / 2.0f + 0.5f) * c.spacing;
            const MoverPoint* start = points[next]; // its placeAt's
            EXPECT_GE(start->position.x, centre - c.spacing / 2.0f - 0.5f);
            EXPECT_LT(start->position.x, centre + c.spacing / 2.0f + 0.5f);
            // The start y lies within 40 x s of 384 x s: [344, 424) on wave 53 and [516, 636) on
            // wave 85.
            EXPECT_GE(start->position.y, 384.0f * s - 40.0f * s - 0.5f);
            EXPECT_LT(start->position.y, 384.0f * s + 40.0f * s + 0.5f);
        }
    }
    std::map<int, int> horizontalInRow;
    for (Fence* f : fences) {
        // at() throws if an endpoint is not a census chicken.
        const int ra = rowOf.at(f->endpointA.target), rb = rowOf.at(f->endpointB.target);
        EXPECT_EQ(f->group.target, rows[static_cast<size_t>(ra)]);
        if (ra == rb) {
            ++horizontal;
            ++horizontalInRow[ra];
        } else {
            // Any fence between rows joins a chicken to one in the row directly above.
            EXPECT_EQ(rb, ra - 1) << "a vertical fence joins the row above";
            ++vertical;
        }
    }
    EXPECT_EQ(horizontal, 19);
    EXPECT_EQ(horizontalInRow[9], 1) << "the last row's single horizontal fence";
    // Each chicken below the top row has at most one fence up.
    int possible = 0;
    for (int r = 1; r < 10; ++r)
        possible += c.rowSizes[static_cast<size_t>(r)];
    EXPECT_LE(vertical, possible);
    EXPECT_GT(vertical, possible / 2);
    // The count is rebuilt from the census's starting generator, using 3 or 5 columns.
    EXPECT_EQ(vertical, fenceGridVerticals(census.randomBefore, c.bShooters ? 5 : 3)) << "nine in ten, drawn";
}

// Wave 53 has 29 chickens in rows of 3 and a last row of 2. Wave 85 has 44 shooters.
INSTANTIATE_TEST_SUITE_P(Waves, FenceGridTest,
                         ::testing::Values(GridCase{53, false, 29, 29 * 4 + 26, {3, 3, 3, 3, 3, 3, 3, 3, 3, 2}, 240.0f},
                                           GridCase{85, true, 44, 44 * 4 + 39, {5, 5, 5, 5, 5, 5, 5, 4, 3, 2}, 216.0f}),
                         [](const ::testing::TestParamInfo<GridCase>& param) {
                             return "Wave" + std::to_string(param.param.wave);
                         });

TEST_F(FenceWavesTest, ShootingARowsMiddleChickenKillsItsHorizontalAndVerticalFences)
{
    const WaveCensus census = this->census(53);
    std::vector<Chicken*> chickens = censusObjectsOfExactly<Chicken>(*this, census);
    const auto fences = censusObjectsOfExactly<Fence>(*this, census);
    // Row 0 holds indices 0 to 2, so index 4 is row 1's middle chicken.
    Chicken* middle = chickens[4]; // row 1, column 1
    std::vector<int> touching;
    // Keeps row 1's fences with the middle chicken at either end.
    for (Fence* f : fences)
        if (f->group.target == censusObjectsOfExactly<EnemyGroup>(*this, census)[1] &&
            (f->endpointA.target == middle || f->endpointB.target == middle))
            touching.push_back(f->objectUID); // row 1's: two across, one or none up
    EXPECT_GE(touching.size(), 2u);
    holdFire();
    for (int i = 0; i < 60 * 3; ++i)
        frame();
    // After 3 seconds, row 1 must be in play before the kill.
    ASSERT_EQ(middle->parent, censusObjectsOfExactly<EnemyGroup>(*this, census)[1]) << "row 1 is in";
    const int middleId = middle->objectUID;
    killOnServer(middle);
    frame();
    frame();
    // The chicken and its fences must be gone on every role.
    EXPECT_EQ(server.lookupObject(middleId), nullptr);
    for (NetRole* role : roles)
        for (int id : touching)
            EXPECT_EQ(role->lookupObject(id), nullptr);
}

// --- Wave 42's ring and clean sweep ---

namespace {

using RingLabel = CaughtZoneLabel;
// An alias for the labels the catcher collects.
std::vector<RingLabel>& ringLabels = caughtZoneLabels;

struct FenceBarrierRingTest : ZoneLabelCatcher<WaveWorld> {};

} // namespace

TEST_F(FenceBarrierRingTest, TheDangerRingLiesBelowTheCentreOnTheClientsOnly)
{
    startWave(42);
    // One label on each client and none on the server.
    ASSERT_EQ(ringLabels.size(), 2u) << "one on each client";
    for (const RingLabel& l : ringLabels) {
        EXPECT_FALSE(l.bOnServer);
        // The ring sits at (0, -192) with size 150 and is marked unsafe.
        EXPECT_EQ(l.at.x, 0.0f);
        EXPECT_EQ(l.at.y, -192.0f);
        EXPECT_EQ(l.size, 150.0f);
        EXPECT_FALSE(l.bSafe);
    }
}

namespace {

struct SweepCase {
    bool bShootBarrier; // else it vanishes once no essential enemy is left
    // Whether any score rises on the frame the wave ends.
    bool bPaid;
};

struct FenceBarrierSweepTest : WaveWorld, ::testing::WithParamInterface<SweepCase> {};

} // namespace

TEST_P(FenceBarrierSweepTest, TheCleanSweepNeedsEveryCreatureInnerChickenAndTheBarrier)
{
    const SweepCase& c = GetParam();
    // Kills every second frame.
    FenceWaveKiller killer{2};
    bool bEnded = false;
    onServer([&] {
        controllerOf(server).setWave(42);
        controllerOf(server).setState(GameController::STATE_WAVE_CREATION, 0.0);
    });
    // Players are paid the bonus in the wave-over state: watch their scores.
    auto scoreOf = [&] {
        // The sum of every player's score on the server.
        int64_t total = 0;
        for (BasicLink* p = rootOf(server).getPlayerInfoList()->firstChild; p; p = p->next)
            total += static_cast<PlayerInfo*>(static_cast<OvxBase*>(p))->score;
        return total;
    };
    int64_t scoreBeforeEnd = 0;
    for (int i = 0; i < 60 * 60 && !bEnded; ++i) {
        if (stateOf(*this, server) == GameController::STATE_WAVE_RUNNING)
            onServer([&] {
                GameController& gc = controllerOf(server);
                if (c.bShootBarrier) {
                    killer(*this, gc);
                } else {
                    // Everything but the barrier, which no shot touches on
                    // any machine.
                    for (BasicLink* l = gc.getLayer(GameControllerFace::LAYER_PLAY)->firstChild; l; l = l->next)
                        if (auto* b = dynamic_cast<Barrier6*>(static_cast<OvxBase*>(l)))
                            for (NetRole* role : roles)
                                if (auto* copy = on<Barrier6>(*role, b))
                                    copy->bIntangible = true;
                    killer(*this, gc);
                }
            });
        // Read before each frame, so the frame that ends the wave is compared against the score
        // before it.
        scoreBeforeEnd = scoreOf();
        frame();
        bEnded = stateOf(*this, server) == GameController::STATE_WAVE_OVER;
        if (HasFailure())
            return;
    }
    ASSERT_TRUE(bEnded);
    const Wave* w = waveOf(server);
    ASSERT_NE(w, nullptr);
    // A barrier that vanishes rather than being shot loses the clean sweep.
    EXPECT_EQ(w->bCleanSweepLost, !c.bShootBarrier) << "a vanishing barrier loses the sweep";
    EXPECT_EQ(scoreOf() > scoreBeforeEnd, c.bPaid);
}

INSTANTIATE_TEST_SUITE_P(Waves, FenceBarrierSweepTest,
                         ::testing::Values(SweepCase{true, true}, SweepCase{false, false}),
                         [](const ::testing::TestParamInfo<SweepCase>& param) {
                             // Names each case by whether the barrier is shot.
                             return param.param.bShootBarrier ? std::string("BarrierShot") : std::string("BarrierVanishes");
                         });
