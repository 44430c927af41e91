// The droid planet (waves 90 to 97) and its trains on a server and two
// clients: every wave played to its end, the trains' cars, kill limits and
// sides, wave 92's security droids, wave 94's rows, the galaxy lines and
// the rings.
#include "waves/CensusObjects.h"
#include "waves/WaveKiller.h"
#include "waves/WaveWorld.h"
#include "waves/ZoneLabelCatcher.h"

#include "engine/net/NetRandom.h"
#include "game/enemies/bubbles/FoodBubble.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/enemies/droids/Droid.h"
#include "game/enemies/droids/DroidA.h"
#include "game/enemies/droids/DroidB.h"
#include "game/enemies/droids/DroidC.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/Wave.h"
#include "game/flow/WaveTable.h"
#include "game/objects/EnemyGroupKillLimit.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/MoverController.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverAlongPath.h"
#include "game/objects/movers/MoverAttack.h"
#include "game/objects/movers/MoverRemove.h"
#include "game/objects/movers/MoverToPoint.h"
#include "game/objects/movers/MoverWait.h"
#include "game/objects/effects/SpeechBubble.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/waves/droids/DroidPlanetSpeech.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    const auto trains = censusObjectsOfExactly<EnemyGroupKillLimit>(*this, census);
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
    EXPECT_EQ(controllerOf(server).waveStats.enemiesKilled, static_cast<int>(ids.size()))
        << "every car counts as killed";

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

// --- Wave 92: security droids ---

namespace {

// One droid's program as the census lists it: where it starts, its station.
struct Patrol {
    DroidC* droid = nullptr;
    Vector3 start, station, back;
    int attacks = 0, removals = 0;
};

std::vector<Patrol> patrols(WaveWorld& w, const WaveCensus& census)
{
    std::vector<Patrol> out;
    int runs = 0;
    for (const CensusEntry& e : census.created) {
        OvxBase* o = w.server.lookupObject(e.id);
        if (auto* d = dynamic_cast<DroidC*>(o)) {
            out.push_back({d, {}, {}, {}, 0, 0});
            runs = 0;
        } else if (out.empty()) {
            continue;
        } else if (auto* p = dynamic_cast<MoverPoint*>(o)) {
            out.back().start = p->position;
        } else if (auto* m = dynamic_cast<MoverToPoint*>(o)) {
            (runs++ == 0 ? out.back().station : out.back().back) = m->endPoint;
        } else if (dynamic_cast<MoverAttack*>(o)) {
            ++out.back().attacks;
        } else if (dynamic_cast<MoverRemove*>(o)) {
            ++out.back().removals;
        }
    }
    return out;
}

} // namespace

TEST_F(DroidPlanetTest, Wave92DroidsComeFromEverySideFireOnlyAtTheirStationAndLeaveTheWayTheyCame)
{
    const WaveCensus census = this->census(92);
    const std::vector<Patrol> all = patrols(*this, census);
    ASSERT_EQ(all.size(), 12u);
    std::map<int, int> sides;
    for (const Patrol& p : all) {
        EXPECT_EQ(p.droid->attackIntervalMin, 0.0) << "no attack timer";
        EXPECT_EQ(p.attacks, 1);
        EXPECT_EQ(p.removals, 1);
        EXPECT_GE(p.station.x, -320.0f);
        EXPECT_LT(p.station.x, 320.0f);
        EXPECT_GE(p.station.y, 0.0f);
        EXPECT_LT(p.station.y, 192.0f);
        EXPECT_EQ(p.back, p.start) << "it leaves the way it came";
        // Legs carry their points as 16-bit floats: 303.6 arrives as 303.5.
        auto near = [](float a, float b) { return std::fabs(a - b) <= 0.5f; };
        int side = -1;
        if (near(p.start.x, 484.0f) && near(p.start.y, p.station.y))
            side = 0;
        else if (near(p.start.y, 303.6f) && near(p.start.x, p.station.x))
            side = 1;
        else if (near(p.start.x, -484.0f) && near(p.start.y, p.station.y))
            side = 2;
        else if (near(p.start.y, -303.6f) && near(p.start.x, p.station.x))
            side = 3;
        EXPECT_GE(side, 0) << p.start.x << ", " << p.start.y;
        ++sides[side];
    }
    EXPECT_EQ(census.draws, 60);
    EXPECT_GE(sides.size(), 3u) << "random sides";
}

TEST_F(DroidPlanetTest, Wave92ADroidRisingFromBelowSinksBackAndASurvivorIsRemovedWithoutAKill)
{
    const WaveCensus census = this->census(92);
    holdFire();
    const std::vector<Patrol> all = patrols(*this, census);
    ASSERT_EQ(all.size(), 12u);
    const Patrol& first = all[0];
    // The first droid flies at once; the others wait their turn.
    double lowest = 1e9, highest = -1e9;
    int removedAt = -1;
    const int id = first.droid->objectUID;
    for (int i = 0; i < 60 * 20 && removedAt < 0; ++i) {
        frame();
        const OvxBase* o = server.lookupObject(id);
        if (!o || o->bDead) {
            removedAt = frameNumber;
            break;
        }
        lowest = std::min<double>(lowest, first.droid->position.y);
        highest = std::max<double>(highest, first.droid->position.y);
    }
    ASSERT_GE(removedAt, 0) << "the survivor leaves";
    // It bobs up to 6 units off its path.
    EXPECT_NEAR(highest, std::max(first.start.y, first.station.y), 8.0);
    EXPECT_NEAR(lowest, std::min(first.start.y, first.station.y), 8.0);
    const WaveStatistics& stats = controllerOf(server).waveStats;
    EXPECT_EQ(stats.enemiesKilled, 0) << "removed without a kill: no clean sweep";
    EXPECT_EQ(stats.enemiesSpawned, 12);
    for (NetRole* role : roles) {
        const OvxBase* o = role->lookupObject(id);
        EXPECT_TRUE(!o || o->bDead);
    }
}

TEST_F(DroidPlanetTest, Wave92VariantZeroBringsEveryDroidFromAboveIntoTheMiddleBandWithFortyEightDraws)
{
    startWave(92);
    // The class as its factory makes it for a variant no wave number uses.
    everywhere([](GameController& gc) { static_cast<Wave*>(gc.currentWave.target)->local_setVariant(0); });
    const NetRandom before = server.netRandom;
    const int firstId = server.nextObjectUID;
    onServer([&] { waveOf(server)->createWave(); });
    EXPECT_EQ(drawsBetween(before, server.netRandom), 48);
    WaveCensus census;
    for (int id = firstId; id < server.nextObjectUID; ++id)
        if (OvxBase* o = server.lookupObject(id))
            census.created.push_back({id, o->getClass()->name, 0});
    frame();
    const std::vector<Patrol> all = patrols(*this, census);
    ASSERT_EQ(all.size(), 12u);
    for (const Patrol& p : all) {
        EXPECT_NEAR(p.start.y, 303.6f, 0.5f);
        EXPECT_NEAR(p.start.x, p.station.x, 0.5f);
        EXPECT_GE(p.station.y, -120.0f);
        EXPECT_LT(p.station.y, 120.0f);
    }
}

// --- Wave 94: the rows ---

TEST_F(DroidPlanetTest, Wave94AnchorGlidesIntoItsLoopAndNeighbouringRowsRunOppositeWays)
{
    census(94);
    holdFire();
    const auto anchors = inLayer<AnchorEnemy>(server, GameControllerFace::LAYER_PLAY);
    ASSERT_EQ(anchors.size(), 1u);
    AnchorEnemy* anchor = anchors[0];
    EXPECT_FALSE(anchor->bCounts);
    const auto droidsB = inLayer<DroidB>(server, GameControllerFace::LAYER_PLAY);
    const auto droidsA = inLayer<DroidA>(server, GameControllerFace::LAYER_PLAY);
    EXPECT_EQ(droidsB.size(), 4u);
    EXPECT_EQ(droidsA.size(), 28u);
    // The first droid of rows 0 and 1 (row 1 begins with the fourth A).
    Enemy* row0 = droidsB[0];
    Enemy* row1 = droidsA[4];
    auto along = [&](Enemy* e) { return e->position.x - anchor->position.x; };
    // Where each row's first droid is against the anchor a second apart,
    // while neither wraps: 120 units a second, opposite ways.
    for (int i = 0; i < 30; ++i)
        frame();
    const float a0 = along(row0), a1 = along(row1);
    for (int i = 0; i < 60; ++i)
        frame();
    // The rows are held in the anchor's frame, which tilts with its loop.
    EXPECT_NEAR(along(row0) - a0, 120.0f, 10.0f);
    EXPECT_NEAR(along(row1) - a1, -120.0f, 10.0f);
    EXPECT_GT(row0->position.y, row1->position.y) << "row 0 above row 1";
    // After 8 s the anchor rides its figure-eight through the centre.
    float minX = 1e9f, maxX = -1e9f, minAbsY = 1e9f;
    for (int i = 0; i < 60 * 16; ++i) {
        frame();
        if (i >= 60 * 7) {
            minX = std::min(minX, anchor->position.x);
            maxX = std::max(maxX, anchor->position.x);
            minAbsY = std::min(minAbsY, std::fabs(anchor->position.y));
        }
    }
    EXPECT_NEAR(minX, -100.0f, 10.0f);
    EXPECT_NEAR(maxX, 100.0f, 10.0f);
    EXPECT_LT(minAbsY, 5.0f) << "the loop crosses itself at the centre";
}

TEST_F(DroidPlanetTest, Wave94DoesNotEndWhileOneDroidLives)
{
    onServer([&] {
        controllerOf(server).setWave(94);
        controllerOf(server).setState(GameController::STATE_WAVE_CREATION, 0.0);
    });
    for (int i = 0; i < 600 && stateOf(*this, server) != GameController::STATE_WAVE_RUNNING; ++i)
        frame();
    ASSERT_EQ(stateOf(*this, server), GameController::STATE_WAVE_RUNNING);
    holdFire();
    std::vector<Enemy*> droids;
    for (Enemy* d : inLayer<Droid>(server, GameControllerFace::LAYER_PLAY))
        droids.push_back(d);
    ASSERT_EQ(droids.size(), 32u);
    for (size_t i = 0; i + 1 < droids.size(); ++i) {
        killOnServer(droids[i]);
        frame();
    }
    for (int i = 0; i < 60 * 15; ++i)
        frame();
    EXPECT_EQ(stateOf(*this, server), GameController::STATE_WAVE_RUNNING) << "one droid holds the wave open";
    killOnServer(droids.back());
    for (int i = 0; i < 10 && stateOf(*this, server) == GameController::STATE_WAVE_RUNNING; ++i)
        frame();
    EXPECT_EQ(stateOf(*this, server), GameController::STATE_WAVE_OVER);
}

// --- The galaxy lines and the rings ---

TEST(DroidPlanetSpeechTest, EachWaveOfThePlanetReadsItsGalaxyLineByClassAndVariant)
{
    for (int wave = 90; wave <= 97; ++wave) {
        const WaveTable::Entry e = WaveTable::lookup(wave);
        EXPECT_EQ(DroidPlanetSpeech::galaxyText(e.classId, e.variant), 1589 + wave - 90) << wave;
    }
    EXPECT_EQ(DroidPlanetSpeech::galaxyText(WaveTable::lookup(92).classId, 0), 0) << "no wave flies it";
    EXPECT_EQ(DroidPlanetSpeech::galaxyText(WaveTable::lookup(0).classId, 0), 0);
}

namespace {

using Ring = CaughtZoneLabel;
std::vector<Ring>& rings = caughtZoneLabels;

struct RingCase {
    int wave;
    int count; // 0 or 2 (one on each client)
    float x, y, size;
    bool bSafe;
};

struct DroidPlanetRingTest : ZoneLabelCatcher<WaveWorld>, ::testing::WithParamInterface<RingCase> {};

} // namespace

TEST_P(DroidPlanetRingTest, TheStartShowsItsRingOnTheClientsOnly)
{
    const RingCase& c = GetParam();
    startWave(c.wave);
    ASSERT_EQ(static_cast<int>(rings.size()), c.count);
    for (const Ring& r : rings) {
        EXPECT_FALSE(r.bOnServer);
        EXPECT_NEAR(r.at.x, c.x, 1e-3f);
        EXPECT_NEAR(r.at.y, c.y, 1e-3f);
        EXPECT_EQ(r.size, c.size);
        EXPECT_EQ(r.bSafe, c.bSafe);
    }
    const Wave* w = waveOf(server);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->bCleanSweepOffered, c.wave != 94 && c.wave != 3);
}

INSTANTIATE_TEST_SUITE_P(Waves, DroidPlanetRingTest,
                         ::testing::Values(RingCase{3, 2, 0, 0, 100, true}, RingCase{90, 0, 0, 0, 0, false},
                                           RingCase{91, 2, 0, 0, 200, true}, RingCase{92, 2, 0, -192, 100, false},
                                           RingCase{93, 2, 0, -192, 100, false}, RingCase{94, 0, 0, 0, 0, false},
                                           RingCase{95, 0, 0, 0, 0, false}, RingCase{96, 2, 0, 0, 200, true},
                                           RingCase{97, 2, 0, -192, 100, false}),
                         [](const ::testing::TestParamInfo<RingCase>& param) {
                             return "Wave" + std::to_string(param.param.wave);
                         });

// --- Speech in a one-player game ---

namespace {

struct CandyCase {
    int wave;
    bool bCandy;
};

struct DroidPlanetSpeechBubbleTest : WaveWorld, ::testing::WithParamInterface<CandyCase> {
    DroidPlanetSpeechBubbleTest() { players = 1; }
    // The ship's bubble while it shows.
    SpeechBubble* bubbleOn(NetRole& role)
    {
        auto* player = static_cast<PlayerInfo*>(static_cast<OvxBase*>(rootOf(role).getPlayerInfoList()->firstChild));
        PlayerObject* ship = player ? player->getShip() : nullptr;
        SpeechBubble* bubble = ship ? ship->speechBubble.get() : nullptr;
        return bubble && bubble->timeLeft > 0.0 ? bubble : nullptr;
    }
};

} // namespace

TEST_P(DroidPlanetSpeechBubbleTest, TheGalaxyLineAtTheStartAndTheCandyRemarkAtTheEndOfWaveNinetyOnly)
{
    const CandyCase& c = GetParam();
    // The ship must have warped in to speak.
    for (int i = 0; i < 300; ++i)
        frame();
    startWave(c.wave);
    EXPECT_EQ(bubbleOn(server), nullptr) << "the server shows no bubble";
    ASSERT_NE(bubbleOn(first), nullptr) << "the galaxy line";
    for (int i = 0; i < 60 * 20 && bubbleOn(first); ++i)
        frame();
    ASSERT_EQ(bubbleOn(first), nullptr);
    onServer([&] { waveOf(server)->clearPlayfield(); });
    frame();
    EXPECT_EQ(bubbleOn(first) != nullptr, c.bCandy);
}

INSTANTIATE_TEST_SUITE_P(Waves, DroidPlanetSpeechBubbleTest,
                         ::testing::Values(CandyCase{90, true}, CandyCase{95, false}),
                         [](const ::testing::TestParamInfo<CandyCase>& param) {
                             return "Wave" + std::to_string(param.param.wave);
                         });

// --- The routes of waves 91, 93, 96 and 97 ---

namespace {

struct RouteCase {
    int wave;
    std::vector<int> riders;     // cars on each route, in creation order
    std::vector<Vector3> starts; // each route's first point
    std::vector<Vector3> ends;   // and its last
};

struct DroidRouteTest : WaveWorld, ::testing::WithParamInterface<RouteCase> {};

} // namespace

TEST_P(DroidRouteTest, RoutesRunFromBeyondOneEdgeToTheirExitAndCarryTheirTrains)
{
    const RouteCase& c = GetParam();
    const WaveCensus census = this->census(c.wave);
    const auto routes = censusObjectsOfExactly<PathObject>(*this, census);
    ASSERT_EQ(routes.size(), c.riders.size());
    std::map<const PathObject*, int> riders;
    for (const MoverAlongPath* run : censusObjectsOfExactly<MoverAlongPath>(*this, census))
        ++riders[run->getPathObject()];
    for (size_t k = 0; k < routes.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(riders[routes[k]], c.riders[k]);
        Vector3 from, to;
        routes[k]->evaluateAt(from, 0.0f, nullptr);
        routes[k]->evaluateAt(to, 1.0f, nullptr);
        EXPECT_NEAR(from.x, c.starts[k].x, 0.5f);
        EXPECT_NEAR(from.y, c.starts[k].y, 0.5f);
        EXPECT_NEAR(to.x, c.ends[k].x, 0.5f);
        EXPECT_NEAR(to.y, c.ends[k].y, 0.5f);
    }
}

// Beyond the edges: 484 = 1.21 W and 303.6 = 1.265 H at scale 1.
INSTANTIATE_TEST_SUITE_P(
    Waves, DroidRouteTest,
    ::testing::Values(
        RouteCase{91,
                  {20, 20, 20, 0},
                  {{-484, -192, 0}, {320, -303.6f, 0}, {484, 192, 0}, {-320, 303.6f, 0}},
                  {{484, -192, 0}, {320, 303.6f, 0}, {-484, 192, 0}, {-320, -303.6f, 0}}},
        RouteCase{96,
                  {20, 20, 20, 20},
                  {{-484, -192, 0}, {320, -303.6f, 0}, {484, 192, 0}, {-320, 303.6f, 0}},
                  {{484, -192, 0}, {320, 303.6f, 0}, {-484, 192, 0}, {-320, -303.6f, 0}}},
        RouteCase{93, {48}, {{0, -303.6f, 0}}, {{-320, -303.6f, 0}}},
        RouteCase{97, {48}, {{0, -303.6f, 0}}, {{320, -303.6f, 0}}}),
    [](const ::testing::TestParamInfo<RouteCase>& param) { return "Wave" + std::to_string(param.param.wave); });
