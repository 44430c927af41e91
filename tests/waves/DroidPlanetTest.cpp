// The droid planet (waves 90 to 97) and its trains on a server and two
// clients: every wave played to its end, the trains' cars, kill limits and
// sides, wave 92's security droids, wave 94's rows, the galaxy lines and
// the rings.
#include "waves/WaveKiller.h"
#include "waves/WaveWorld.h"

#include "engine/net/NetRandom.h"
#include "game/enemies/bubbles/FoodBubble.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/enemies/droids/DroidA.h"
#include "game/enemies/droids/DroidB.h"
#include "game/enemies/droids/DroidC.h"
#include "game/flow/Wave.h"
#include "game/flow/WaveTable.h"
#include "game/objects/EnemyGroupKillLimit.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/MoverController.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/movers/MoverAttack.h"
#include "game/objects/movers/MoverRemove.h"
#include "game/objects/movers/MoverToPoint.h"
#include "game/objects/movers/MoverWait.h"
#include "game/waves/droids/DroidPlanetSpeech.h"
#include "lang/Language.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

int stateOf(WaveWorld& w, NetRole& role)
{
    return w.controllerOf(role).OvxBase::state;
}

// The objects of exactly that class the census made, on the server.
template <class T>
std::vector<T*> made(WaveWorld& w, const WaveCensus& census)
{
    std::vector<T*> out;
    for (const CensusEntry& e : census.created)
        if (e.className == T::classRecord.name)
            if (auto* t = dynamic_cast<T*>(w.server.lookupObject(e.id)))
                out.push_back(t);
    return out;
}

int drawsBetween(NetRandom from, const NetRandom& to)
{
    for (int n = 0; n < 100000; ++n) {
        if (std::memcmp(&from, &to, sizeof(NetRandom)) == 0)
            return n;
        from.next();
    }
    return -1;
}

struct DroidPlanetTest : WaveWorld {};

// --- Every wave to its end ---

struct PlayedCase {
    int wave;
    int every; // frames between the scripted kills
    int kills; // the script's: one a car until a train's kill limit does the rest
};

struct DroidWavePlayedTest : WaveWorld, ::testing::WithParamInterface<PlayedCase> {};

} // namespace

TEST_P(DroidWavePlayedTest, EveryFrameAgreesUntilTheWaveEndsInOneFrameEverywhere)
{
    const PlayedCase& c = GetParam();
    WaveKiller killer{c.every};
    std::map<NetRole*, int> endedAt;
    onServer([&] {
        controllerOf(server).setWave(c.wave);
        controllerOf(server).setState(GameController::STATE_WAVE_CREATION, 0.0);
    });
    for (int i = 0; i < 60 * 90 && !endedAt.count(&server); ++i) {
        if (stateOf(*this, server) == GameController::STATE_WAVE_RUNNING)
            onServer([&] { killer(controllerOf(server)); });
        frame();
        for (NetRole* role : roles)
            if (!endedAt.count(role) && stateOf(*this, *role) == GameController::STATE_WAVE_OVER)
                endedAt[role] = frameNumber;
        if (HasFailure())
            return;
    }
    ASSERT_TRUE(endedAt.count(&server)) << "the wave did not end";
    EXPECT_EQ(killer.kills, c.kills);
    for (NetRole* role : roles) {
        EXPECT_EQ(endedAt[role], endedAt[&server]) << "the wave ends in the same frame everywhere";
        EXPECT_EQ(controllerOf(*role).getLayer(GameControllerFace::LAYER_PLAY)->firstChild, nullptr);
        EXPECT_EQ(controllerOf(*role).getLayer(GameControllerFace::LAYER_WAVE)->firstChild, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Waves, DroidWavePlayedTest,
                         // Trains of 90: one kill each (10); of 95: two each (20); 91: three trains,
// 93/97: two, 96: eight, two kills each; 92: every droid as it comes in,
// before it reaches its station; 94: all 32 droids.
                         ::testing::Values(PlayedCase{90, 3, 10}, PlayedCase{91, 3, 6}, PlayedCase{92, 2, 12},
                                           PlayedCase{93, 3, 4}, PlayedCase{94, 3, 32}, PlayedCase{95, 3, 20},
                                           PlayedCase{96, 3, 16}, PlayedCase{97, 3, 4}),
                         [](const ::testing::TestParamInfo<PlayedCase>& param) {
                             return "Wave" + std::to_string(param.param.wave);
                         });

// --- Waves 90 and 95: ten trains with random heights and lengths ---

namespace {

struct HorizontalCase {
    int wave;
    int variant;
};

struct DroidHorizontalTest : WaveWorld, ::testing::WithParamInterface<HorizontalCase> {};

} // namespace

TEST_P(DroidHorizontalTest, DrawsTheTracePerTrainAndBuildsItsCarsWithTheirWaits)
{
    const HorizontalCase& c = GetParam();
    const WaveCensus census = this->census(c.wave);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(census.spawnCommands, 0);

    // The trace: x1, y1, y2 (again while within 0.2 H of y1), n; then one
    // draw a car (a droid's bob, a bubble's dish).
    NetRandom trace = census.randomBefore;
    const float w = 400.0f, h = 240.0f;
    std::vector<int> lengths;
    auto getF = [&](float x) { return NetRandom::scaleDraw(trace.next(), x); };
    for (int r = 0; r < 10; ++r) {
        getF(1.6f * w);
        const float y1 = getF(1.4f * h) - 0.5f * h;
        float y2 = getF(1.4f * h) - 0.5f * h;
        while (std::fabs(y1 - y2) < 0.2f * h)
            y2 = getF(1.4f * h) - 0.5f * h;
        const int n = static_cast<int>(trace.next() % 7u) + 3;
        lengths.push_back(n);
        for (int j = 0; j < n; ++j)
            trace.next();
    }
    EXPECT_EQ(std::memcmp(&trace, &server.netRandom, sizeof(NetRandom)), 0) << "the script drew the trace";
    EXPECT_EQ(census.draws, drawsBetween(census.randomBefore, server.netRandom));

    // Cars in creation order, train by train, each followed by its wait.
    const auto trains = made<EnemyGroupKillLimit>(*this, census);
    ASSERT_EQ(trains.size(), 10u);
    std::vector<std::pair<std::wstring, double>> cars; // class, wait
    for (const CensusEntry& e : census.created) {
        if (e.className == DroidA::classRecord.name || e.className == FoodBubble::classRecord.name)
            cars.push_back({e.className, -1.0});
        if (e.className == MoverWait::classRecord.name && !cars.empty())
            cars.back().second = static_cast<MoverWait*>(server.lookupObject(e.id))->duration;
    }
    size_t k = 0;
    for (int r = 0; r < 10; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(trains[static_cast<size_t>(r)]->killLimit, c.variant + 1);
        const int n = lengths[static_cast<size_t>(r)];
        for (int j = 0; j < n; ++j, ++k) {
            ASSERT_LT(k, cars.size());
            const bool bDroid = j == 0 || (c.variant == 1 && j == n - 1);
            EXPECT_EQ(cars[k].first, bDroid ? DroidA::classRecord.name : FoodBubble::classRecord.name) << j;
            double wait = 0.5 * j + 0.5 + (j >= 1 ? 0.5 : 0.0) + (c.variant == 1 && j == n - 1 ? 0.5 : 0.0);
            EXPECT_NEAR(cars[k].second, wait, 1e-3) << j;
        }
    }
    EXPECT_EQ(k, cars.size());
}

TEST_P(DroidHorizontalTest, TheKillLimitTakesTheRestNextTickAndTrainsAlternateSides)
{
    const HorizontalCase& c = GetParam();
    census(c.wave);
    holdFire();
    const auto trains = inLayer<EnemyGroupTimedRelease>(server, GameControllerFace::LAYER_PLAY);
    ASSERT_EQ(trains.size(), 1u);
    // The first train, still parked below the field (a dish dropped in view
    // by server code between frames runs a frame ahead in this harness): its
    // limit's kills, then the others die in the next server tick without
    // points, and the clean sweep is still on offer.
    Wave* wave = waveOf(server);
    auto* train = dynamic_cast<EnemyGroupKillLimit*>(static_cast<OvxBase*>(trains[0]->firstChild));
    ASSERT_NE(train, nullptr);
    std::vector<Enemy*> members;
    for (BasicLink* m = train->firstChild; m; m = m->next)
        members.push_back(static_cast<Enemy*>(static_cast<OvxBase*>(m)));
    ASSERT_GE(members.size(), 3u);
    std::vector<int> ids;
    for (Enemy* m : members)
        ids.push_back(m->objectUID);
    const Enemy* ends[2] = {members.front(), members.back()};
    for (int i = 0; i < c.variant + 1; ++i) {
        EXPECT_EQ(train->numKilled, i) << "no kill before the limit";
        EXPECT_NE(dynamic_cast<const DroidA*>(ends[i]), nullptr);
        killOnServer(const_cast<Enemy*>(ends[i]));
        frame();
    }
    frame();
    for (NetRole* role : roles)
        for (int id : ids) {
            const OvxBase* o = role->lookupObject(id);
            EXPECT_TRUE(!o || o->bDead) << "car " << id << " still lives";
        }
    EXPECT_FALSE(wave->bCleanSweepLost);

    // Each train's leading droid as it first leaves its parking place.
    std::vector<float> entryX;
    std::map<int, bool> seen;
    for (int i = 0; i < 60 * 12 && entryX.size() < 2; ++i) {
        frame();
        for (BasicLink* t = trains[0]->firstChild; t; t = t->next)
            if (auto* next = dynamic_cast<EnemyGroupKillLimit*>(static_cast<OvxBase*>(t)))
                if (auto* lead = dynamic_cast<DroidA*>(static_cast<OvxBase*>(next->firstChild));
                    lead && !seen[lead->objectUID] && lead->position.y > -1000.0f) {
                    seen[lead->objectUID] = true;
                    entryX.push_back(lead->position.x);
                }
    }
    ASSERT_EQ(entryX.size(), 2u);
    EXPECT_LT(entryX[0], -400.0f) << "the second train comes from the left";
    EXPECT_GT(entryX[1], 400.0f) << "the third from the right";
}

INSTANTIATE_TEST_SUITE_P(Variants, DroidHorizontalTest,
                         ::testing::Values(HorizontalCase{90, 0}, HorizontalCase{95, 1}),
                         [](const ::testing::TestParamInfo<HorizontalCase>& param) {
                             return "Wave" + std::to_string(param.param.wave);
                         });
