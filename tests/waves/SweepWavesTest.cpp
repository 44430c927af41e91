// Waves 14, 84, 52 and 116 on a server and two clients: the sweep tracks
// and loops where they belong (half again as large at 84 and 116, the loops
// mirrored at 116), who flies in which train and how, the trains let out a
// member every quarter second, a circuit round the safe centre passing it
// on both sides, the laps of the loops, and each wave played whole: untouched
// it keeps flying, then a whole train and the rest are shot down, every
// frame compared.
#include "waves/WaveKiller.h"
#include "waves/WaveTargets.h"
#include "waves/WaveWorld.h"
#include "waves/ZoneLabelCatcher.h"

#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chickens/ChickenShooter.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/ufos/UfoGunner.h"
#include "game/flow/Wave.h"
#include "game/objects/BezierSegment.h"
#include "game/objects/Enemy.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/MoverController.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverAlongPath.h"
#include "game/objects/movers/MoverWait.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// A train's members in play and still waiting, in the order they were
// queued.
std::vector<Enemy*> membersOf(const EnemyGroupTimedRelease* train)
{
    std::vector<Enemy*> out = childrenOf<Enemy>(train);
    for (Enemy* e : childrenOf<Enemy>(train->getQueue()))
        out.push_back(e);
    return out;
}

struct Knot {
    Vector3 at, tangent;
};

// A path's knots with their tangents, in order.
std::vector<Knot> knotsOf(const PathObject& path)
{
    std::vector<Knot> out;
    const BezierSegment* last = nullptr;
    for (BasicLink* l = path.path.segments.firstChild; l; l = l->next) {
        last = static_cast<BezierSegment*>(static_cast<OvxBase*>(l));
        out.push_back({last->start, last->startTangent});
    }
    if (last)
        out.push_back({last->end, last->endTangent});
    return out;
}

void expectKnots(const std::vector<Knot>& actual, const std::vector<Knot>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    // Knots and tangents travel as 16-bit floats: a quarter unit at these
    // sizes.
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].at.x, expected[i].at.x, 0.3f) << "knot " << i;
        EXPECT_NEAR(actual[i].at.y, expected[i].at.y, 0.3f) << "knot " << i;
        EXPECT_EQ(actual[i].at.z, 0.0f) << "knot " << i;
        EXPECT_NEAR(actual[i].tangent.x, expected[i].tangent.x, 0.3f) << "knot " << i;
        EXPECT_NEAR(actual[i].tangent.y, expected[i].tangent.y, 0.3f) << "knot " << i;
        EXPECT_EQ(actual[i].tangent.z, 0.0f) << "knot " << i;
    }
}

struct SweepWavesTest : WaveWorld {
    double sinceScript = 0.0;

    void build(int wave)
    {
        // The tracks bow out to the field's corners and the loops reach its
        // bottom: shielded ships wait low at the sides.
        parkShips();
        census(wave);
        sinceScript = testFrameStep;
        everywhere([](GameController& gc) { holdAttacksUnder(gc.getLayer(GameControllerFace::LAYER_PLAY)); });
        sinceScript += testFrameStep;
    }
    void step()
    {
        onServer([&] { shieldShips(); });
        frame();
        sinceScript += testFrameStep;
    }
    int stateOf(NetRole& role) { return controllerOf(role).OvxBase::state; }
    std::vector<EnemyGroupTimedRelease*> trains(NetRole& role)
    {
        return inLayer<EnemyGroupTimedRelease>(role, GameControllerFace::LAYER_PLAY);
    }
    std::vector<PathObject*> paths(NetRole& role) { return inLayer<PathObject>(role, GameControllerFace::LAYER_WAVE); }
};

struct WaveCase {
    int wave;
    float scale;
};

std::string waveName(const ::testing::TestParamInfo<WaveCase>& param)
{
    return "Wave" + std::to_string(param.param.wave);
}

// --- The start ---


struct SweepStartTest : ZoneLabelCatcher<WaveWorld>, ::testing::WithParamInterface<WaveCase> {
};

} // namespace

TEST_P(SweepStartTest, TheWiderVariantGrowsTheFieldTheSafeCentreKeepsItsSizeAndNoCleanSweepIsOffered)
{
    const WaveCase c = GetParam();
    startWave(c.wave);
    ASSERT_EQ(caughtZoneLabels.size(), 2u) << "one label on each client";
    for (const CaughtZoneLabel& l : caughtZoneLabels) {
        EXPECT_FALSE(l.bOnServer);
        EXPECT_EQ(l.at.x, 0.0f);
        EXPECT_EQ(l.at.y, 0.0f);
        EXPECT_EQ(l.size, 100.0f);
        EXPECT_TRUE(l.bSafe);
    }
    for (NetRole* role : roles) {
        const Wave* w = waveOf(*role);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->playfieldScale, c.scale);
        EXPECT_FALSE(w->bCleanSweepOffered);
        EXPECT_EQ(controllerOf(*role).getPlayfieldBounds().right, 400.0f * c.scale);
        EXPECT_EQ(controllerOf(*role).getPlayfieldBounds().top, 240.0f * c.scale);
    }
}

INSTANTIATE_TEST_SUITE_P(Waves, SweepStartTest,
                         ::testing::Values(WaveCase{14, 1.0f}, WaveCase{84, 1.5f}, WaveCase{52, 1.0f},
                                           WaveCase{116, 1.5f}),
                         waveName);

// --- Sweep 1: the tracks and the trains ---

namespace {

struct SweepOneTest : SweepWavesTest, ::testing::WithParamInterface<WaveCase> {};

// Per track level on the unscaled field: the ends' height (or the upright
// track's ends' x), the middle of the track across and of the upright
// track. Levels 0 to 3 lie below and left of the centre, 4 to 7 above and
// right.
struct TrackRow {
    float end, across, upright;
};
constexpr TrackRow TRACKS[8] = {
    {-12.0f, -120.0f, -96.0f},        {-42.857f, -154.286f, -130.286f}, {-73.714f, -188.571f, -164.571f},
    {-104.571f, -222.857f, -198.857f}, {27.429f, 137.143f, 113.143f},   {58.286f, 171.429f, 147.429f},
    {89.143f, 205.714f, 181.714f},     {120.0f, 240.0f, 216.0f},
};

} // namespace

TEST_P(SweepOneTest, SixteenStandingTracksAcrossAndUprightBowingAwayFromTheCentre)
{
    const WaveCase c = GetParam();
    build(c.wave);
    ASSERT_FALSE(HasFailure());
    const float w = 400.0f * c.scale, h = 240.0f * c.scale;
    for (NetRole* role : roles) {
        const auto all = paths(*role);
        ASSERT_EQ(all.size(), 16u);
        for (size_t i = 0; i < 8; ++i) {
            SCOPED_TRACE(testing::Message() << "level " << i);
            const TrackRow r = TRACKS[i];
            const float e = r.end * c.scale;
            const PathObject* across = all[2 * i];
            const PathObject* upright = all[2 * i + 1];
            for (const PathObject* p : {across, upright}) {
                EXPECT_EQ(p->style, 0);
                EXPECT_EQ(p->speed, 0.0f);
                EXPECT_FALSE(p->bLoop);
            }
            expectKnots(knotsOf(*across), {{{-1.1f * w, e, 0}, {0.5f * w, 0, 0}},
                                           {{0, r.across * c.scale, 0}, {0.25f * w, 0, 0}},
                                           {{1.1f * w, e, 0}, {0.5f * w, 0, 0}}});
            expectKnots(knotsOf(*upright), {{{e, -1.15f * h, 0}, {0, 0.5f * h, 0}},
                                            {{r.upright * c.scale, 0, 0}, {0, 0.25f * h, 0}},
                                            {{e, 1.15f * h, 0}, {0, 0.5f * h, 0}}});
        }
    }
}

TEST_P(SweepOneTest, EightTrainsOfEightLookingAtTheShipEachFlyingTwoTracksEachWayWithRests)
{
    const WaveCase c = GetParam();
    const bool wide = c.scale > 1.0f;
    build(c.wave);
    ASSERT_FALSE(HasFailure());
    const auto all = paths(server);
    ASSERT_EQ(all.size(), 16u);
    const auto ts = trains(server);
    ASSERT_EQ(ts.size(), 8u);
    const float rate = wide ? 0.5f : 0.35f;
    for (size_t t = 0; t < 8; ++t) {
        const auto members = membersOf(ts[t]);
        ASSERT_EQ(members.size(), 8u) << "train " << t;
        const size_t back = (t + 4) % 8;
        struct Leg {
            const PathObject* path; // null: a rest
            float from, to;
            bool bFlip;
        };
        const Leg program[8] = {{all[2 * t], 0, 1, false},       {nullptr, 0, 0, false},
                                {all[2 * t + 1], 0, 1, false},   {nullptr, 0, 0, false},
                                {all[2 * back], 1, 0, true},     {nullptr, 0, 0, false},
                                {all[2 * back + 1], 1, 0, true}, {nullptr, 0, 0, false}};
        for (size_t n = 0; n < 8; ++n) {
            SCOPED_TRACE(testing::Message() << "train " << t << " member " << n);
            Enemy* e = members[n];
            // Metal shooters in the wider wave, plain chickens otherwise.
            auto* chicken = dynamic_cast<Chicken*>(e);
            ASSERT_NE(chicken, nullptr);
            EXPECT_EQ(dynamic_cast<ChickenShooter*>(e) != nullptr, wide);
            EXPECT_EQ(chicken->bodySkin, wide ? Chicken::SKIN_METAL : Chicken::SKIN_STRIPES);
            EXPECT_EQ(chicken->skinFrame, (wide ? 24 : 0) + 2 * static_cast<int>(t % 4));
            EXPECT_EQ(chicken->lookMode, Chicken::LOOK_AT_PLAYER);
            MoverController* mc = e->getMoverController();
            ASSERT_NE(mc, nullptr);
            EXPECT_EQ(mc->loop, 1) << "the program repeats for as long as the chicken lives";
            const auto legs = childrenOf<Mover>(mc);
            ASSERT_EQ(legs.size(), 8u);
            for (size_t k = 0; k < 8; ++k) {
                const Leg& want = program[k];
                if (!want.path) {
                    ASSERT_NE(dynamic_cast<MoverWait*>(legs[k]), nullptr) << "leg " << k;
                    EXPECT_NEAR(legs[k]->duration, 1.0, 1e-3) << "leg " << k;
                    continue;
                }
                auto* along = dynamic_cast<MoverAlongPath*>(legs[k]);
                ASSERT_NE(along, nullptr) << "leg " << k;
                EXPECT_EQ(along->getPathObject(), want.path) << "leg " << k;
                EXPECT_EQ(along->fromProgress, want.from) << "leg " << k;
                EXPECT_EQ(along->toProgress, want.to) << "leg " << k;
                EXPECT_EQ(along->bFlipHeading, want.bFlip) << "leg " << k;
                EXPECT_EQ(along->progressValue.type, 0) << "leg " << k;
                EXPECT_NEAR(along->progressValue.rate, rate, 1e-3f) << "leg " << k;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, SweepOneTest, ::testing::Values(WaveCase{14, 1.0f}, WaveCase{84, 1.5f}), waveName);

// --- Both: the releases ---

namespace {

struct ReleaseCase {
    int wave;
    int trains;
};

struct SweepReleaseTest : SweepWavesTest, ::testing::WithParamInterface<ReleaseCase> {};

} // namespace

TEST_P(SweepReleaseTest, TrainsFollowAnEighthOfASecondApartAndEachLetsOutAMemberEveryQuarterSecond)
{
    const ReleaseCase c = GetParam();
    build(c.wave);
    ASSERT_FALSE(HasFailure());
    const auto ts = trains(server);
    ASSERT_EQ(static_cast<int>(ts.size()), c.trains);
    std::vector<std::vector<Enemy*>> members;
    for (auto* t : ts)
        members.push_back(membersOf(t));
    // Seconds after the script's frame, counted in whole frames.
    std::map<Enemy*, double> releasedAt;
    auto look = [&] {
        for (size_t t = 0; t < ts.size(); ++t)
            for (Enemy* e : childrenOf<Enemy>(ts[t]))
                releasedAt.emplace(e, sinceScript);
    };
    look();
    while (sinceScript < 4.0 && !HasFailure()) {
        step();
        look();
    }
    ASSERT_EQ(static_cast<int>(releasedAt.size()), 8 * c.trains) << "all out within 4 s";
    // A release drops the frame's overshoot, so member n may come up to
    // n + 1 frames late (and the harness sees it a frame later); never early.
    Enemy* last = nullptr;
    for (size_t t = 0; t < ts.size(); ++t)
        for (size_t n = 0; n < 8; ++n) {
            Enemy* e = members[t][n];
            const double nominal = 0.125 * static_cast<double>(t) + 0.25 * static_cast<double>(n);
            EXPECT_GE(releasedAt[e], nominal - 1e-9) << "train " << t << " member " << n;
            EXPECT_LE(releasedAt[e], nominal + (static_cast<double>(n) + 3.0) * testFrameStep + 1e-9)
                << "train " << t << " member " << n;
            if (!last || releasedAt[e] >= releasedAt[last])
                last = e;
        }
    // The last of the wave: train 7's last at 2.625 s, or train 5's at 2.375 s.
    EXPECT_EQ(last, members.back().back());
    EXPECT_GE(releasedAt[last], 0.125 * (c.trains - 1) + 1.75 - 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Waves, SweepReleaseTest,
                         ::testing::Values(ReleaseCase{14, 8}, ReleaseCase{84, 8}, ReleaseCase{52, 6},
                                           ReleaseCase{116, 6}),
                         [](const ::testing::TestParamInfo<ReleaseCase>& param) {
                             return "Wave" + std::to_string(param.param.wave);
                         });

// --- Sweep 1: the circuit ---

namespace {

struct CircuitCase {
    int wave;
    float scale;
    double circuit; // seconds
};

struct SweepCircuitTest : SweepWavesTest, ::testing::WithParamInterface<CircuitCase> {};

constexpr float JUMP = 50.0f; // units in a frame: far more than any flight

} // namespace

TEST_P(SweepCircuitTest, ACircuitPassesTheCentreOnBothSidesAcrossAndUprightAndRepeats)
{
    const CircuitCase c = GetParam();
    build(c.wave);
    ASSERT_FALSE(HasFailure());
    const auto ts = trains(server);
    ASSERT_EQ(ts.size(), 8u);
    // The first of trains 0 and 4: one starts below the centre, the other
    // above, and they fly mirrored circuits.
    Enemy* low = membersOf(ts[0]).front();
    Enemy* high = membersOf(ts[4]).front();
    struct Crossing {
        double at;
        float where; // y when crossing x = 0, x when crossing y = 0
    };
    std::map<Enemy*, std::vector<Crossing>> acrossX, acrossY;
    std::map<Enemy*, Vector3> before;
    const double until = c.circuit + 2.5;
    while (sinceScript < until && !HasFailure()) {
        step();
        for (Enemy* e : {low, high}) {
            if (!before.count(e) && e->getParentObject() != ts[e == low ? 0 : 4])
                continue; // waiting
            const Vector3 now = e->position;
            // A leg starting at its track's far end puts the chicken there
            // at once, off the field: only flight counts.
            if (before.count(e) && std::hypot(now.x - before[e].x, now.y - before[e].y) < JUMP) {
                const Vector3 was = before[e];
                if ((was.x < 0) != (now.x < 0))
                    acrossX[e].push_back({sinceScript, now.y});
                if ((was.y < 0) != (now.y < 0))
                    acrossY[e].push_back({sinceScript, now.x});
            }
            before[e] = now;
        }
    }
    const float k = c.scale;
    // Crossing the middle of tracks 0 and 4 across and of 0 and 4 upright:
    // (0, -120), (-96, 0), (0, 137.1), (113.1, 0) for the low train, the
    // same sides swapped for the high one.
    ASSERT_GE(acrossX[low].size(), 3u);
    ASSERT_GE(acrossY[low].size(), 2u);
    EXPECT_NEAR(acrossX[low][0].where, -120.0f * k, 3.0f * k);
    EXPECT_NEAR(acrossY[low][0].where, -96.0f * k, 3.0f * k);
    EXPECT_NEAR(acrossX[low][1].where, 137.143f * k, 3.0f * k);
    EXPECT_NEAR(acrossY[low][1].where, 113.143f * k, 3.0f * k);
    EXPECT_NEAR(acrossX[low][2].where, -120.0f * k, 3.0f * k) << "the second circuit";
    ASSERT_GE(acrossX[high].size(), 2u);
    ASSERT_GE(acrossY[high].size(), 2u);
    EXPECT_NEAR(acrossX[high][0].where, 137.143f * k, 3.0f * k);
    EXPECT_NEAR(acrossY[high][0].where, 113.143f * k, 3.0f * k);
    EXPECT_NEAR(acrossX[high][1].where, -120.0f * k, 3.0f * k);
    EXPECT_NEAR(acrossY[high][1].where, -96.0f * k, 3.0f * k);
    // Four crossings and four rests; the next leg starts in the frame after
    // one ends, so a circuit may take up to a frame a leg longer.
    const double circuit = acrossX[low][2].at - acrossX[low][0].at;
    EXPECT_GE(circuit, c.circuit - testFrameStep);
    EXPECT_LE(circuit, c.circuit + 9 * testFrameStep);
}

INSTANTIATE_TEST_SUITE_P(Variants, SweepCircuitTest,
                         ::testing::Values(CircuitCase{14, 1.0f, 4.0 / 0.35 + 4.0}, CircuitCase{84, 1.5f, 12.0}),
                         [](const ::testing::TestParamInfo<CircuitCase>& param) {
                             return "Wave" + std::to_string(param.param.wave);
                         });

// --- Sweep 2: the loops and the trains ---

namespace {

struct SweepTwoTest : SweepWavesTest, ::testing::WithParamInterface<WaveCase> {};

// Loop i's knots on the unscaled field: in from above at x = -400 + 800 f,
// down the right half at 200 + 200 f, under the centre at -240 + 120 f, up
// the left half at -400 + 200 f and back to the entry (f = i / 6). The
// wider wave grows the whole loop with the field and mirrors it.
std::vector<Knot> expectedLoop(int i, float scale, float mirror)
{
    const float f = static_cast<float>(i) / 6.0f;
    const std::vector<Knot> plain = {{{-400.0f + 800.0f * f, 276.0f, 0}, {0, -(200.0f - 100.0f * f), 0}},
                                     {{200.0f + 200.0f * f, 0, 0}, {0, -(100.0f + 100.0f * f), 0}},
                                     {{0, -240.0f + 120.0f * f, 0}, {-(200.0f - 100.0f * f), 0, 0}},
                                     {{-400.0f + 200.0f * f, 0, 0}, {0, 200.0f - 100.0f * f, 0}},
                                     {{-400.0f + 800.0f * f, 276.0f, 0}, {0, 100.0f + 100.0f * f, 0}}};
    std::vector<Knot> out;
    for (const Knot& k : plain)
        out.push_back({{mirror * scale * k.at.x, scale * k.at.y, 0}, {mirror * scale * k.tangent.x, scale * k.tangent.y, 0}});
    return out;
}

} // namespace

TEST_P(SweepTwoTest, SixNestedLoopsFromAboveMirroredInTheWiderWave)
{
    const WaveCase c = GetParam();
    build(c.wave);
    ASSERT_FALSE(HasFailure());
    const float mirror = c.scale > 1.0f ? -1.0f : 1.0f;
    for (NetRole* role : roles) {
        const auto loops = paths(*role);
        ASSERT_EQ(loops.size(), 6u);
        for (size_t i = 0; i < 6; ++i) {
            SCOPED_TRACE(testing::Message() << "loop " << i);
            EXPECT_EQ(loops[i]->style, 0);
            EXPECT_EQ(loops[i]->speed, 0.0f);
            EXPECT_FALSE(loops[i]->bLoop) << "not closed: the riders' legs start again";
            expectKnots(knotsOf(*loops[i]), expectedLoop(static_cast<int>(i), c.scale, mirror));
        }
    }
}

TEST_P(SweepTwoTest, SixTrainsOfEightEachLappingItsOwnLoopWithGunnersSpreadThroughTheWiderWave)
{
    const WaveCase c = GetParam();
    const bool wide = c.scale > 1.0f;
    build(c.wave);
    ASSERT_FALSE(HasFailure());
    const auto loops = paths(server);
    ASSERT_EQ(loops.size(), 6u);
    const auto ts = trains(server);
    ASSERT_EQ(ts.size(), 6u);
    // The gunners' places in each train of the wider wave.
    const int gunners[6][2] = {{0, 4}, {3, 7}, {2, 6}, {1, 5}, {0, 4}, {3, 7}};
    for (size_t t = 0; t < 6; ++t) {
        const auto members = membersOf(ts[t]);
        ASSERT_EQ(members.size(), 8u);
        for (int n = 0; n < 8; ++n) {
            SCOPED_TRACE(testing::Message() << "train " << t << " member " << n);
            Enemy* e = members[static_cast<size_t>(n)];
            MoverController* mc = e->getMoverController();
            ASSERT_NE(mc, nullptr);
            if (!wide) {
                auto* chicken = dynamic_cast<Chicken*>(e);
                ASSERT_NE(chicken, nullptr);
                EXPECT_EQ(chicken->bodySkin, Chicken::SKIN_STRIPES);
                EXPECT_EQ(chicken->skinFrame, 2 * static_cast<int>(t % 4));
                EXPECT_EQ(chicken->lookMode, Chicken::LOOK_AT_PLAYER);
            } else if (n == gunners[t][0] || n == gunners[t][1]) {
                EXPECT_NE(dynamic_cast<UfoGunner*>(e), nullptr);
                EXPECT_EQ(mc->rotationMode, 2);
            } else {
                EXPECT_NE(dynamic_cast<Chick*>(e), nullptr);
            }
            EXPECT_EQ(mc->loop, 1);
            const auto legs = childrenOf<Mover>(mc);
            ASSERT_EQ(legs.size(), 1u);
            auto* lap = dynamic_cast<MoverAlongPath*>(legs[0]);
            ASSERT_NE(lap, nullptr);
            EXPECT_EQ(lap->getPathObject(), loops[t]);
            EXPECT_EQ(lap->fromProgress, 0.0f);
            EXPECT_EQ(lap->toProgress, 1.0f);
            EXPECT_FALSE(lap->bFlipHeading);
            EXPECT_EQ(lap->progressValue.type, 0);
            EXPECT_NEAR(lap->progressValue.rate, wide ? 0.125f : 0.25f, 1e-4f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, SweepTwoTest, ::testing::Values(WaveCase{52, 1.0f}, WaveCase{116, 1.5f}), waveName);

namespace {

struct LapCase {
    int wave;
    float downX; // where loop 0 falls through y = 0
    double lap;  // seconds
};

struct SweepLapTest : SweepWavesTest, ::testing::WithParamInterface<LapCase> {};

} // namespace

TEST_P(SweepLapTest, TheOuterLoopsRiderDropsInFromAboveAndComesRoundAgainEveryLap)
{
    const LapCase c = GetParam();
    build(c.wave);
    ASSERT_FALSE(HasFailure());
    const auto ts = trains(server);
    ASSERT_EQ(ts.size(), 6u);
    Enemy* rider = membersOf(ts[0]).front();
    bool bSeen = false;
    Vector3 was;
    std::vector<double> downAt; // crossing y = 0 downwards
    std::vector<float> downX;
    while (downAt.size() < 2 && sinceScript < 2.5 * c.lap && !HasFailure()) {
        step();
        if (rider->getParentObject() != ts[0])
            continue;
        const Vector3 now = rider->position;
        if (!bSeen) {
            EXPECT_GT(now.y, 240.0f) << "it enters above the top edge";
            bSeen = true;
        } else if (was.y >= 0.0f && now.y < 0.0f) {
            downAt.push_back(sinceScript);
            downX.push_back(now.x);
        }
        was = now;
    }
    ASSERT_EQ(downAt.size(), 2u);
    for (float x : downX)
        EXPECT_NEAR(x, c.downX, 4.0f);
    EXPECT_NEAR(downAt[1] - downAt[0], c.lap, 3 * testFrameStep);
}

INSTANTIATE_TEST_SUITE_P(Variants, SweepLapTest, ::testing::Values(LapCase{52, 200.0f, 4.0}, LapCase{116, -300.0f, 8.0}),
                         [](const ::testing::TestParamInfo<LapCase>& param) {
                             return "Wave" + std::to_string(param.param.wave);
                         });

// --- Played whole ---

namespace {

struct PlayCase {
    int wave;
    int trains;
};

struct SweepPlayTest : SweepWavesTest, ::testing::WithParamInterface<PlayCase> {};

} // namespace

TEST_P(SweepPlayTest, KeepsSweepingUntouchedThenEndsEverywhereInOneFrameOnceAWholeTrainAndTheRestAreShot)
{
    const PlayCase c = GetParam();
    parkShips();
    const double toRunning = runCampaign(c.wave, GameController::STATE_WAVE_RUNNING, 10.0);
    ASSERT_EQ(stateOf(server), GameController::STATE_WAVE_RUNNING);
    EXPECT_NEAR(toRunning, 3.1, 3 * testFrameStep);
    everywhere([](GameController& gc) { holdAttacksUnder(gc.getLayer(GameControllerFace::LAYER_PLAY)); });
    // Untouched for 6 s: every train out, none gone.
    for (int i = 0; i < 60 * 6; ++i)
        step();
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(stateOf(server), GameController::STATE_WAVE_RUNNING);
    auto ts = trains(server);
    ASSERT_EQ(static_cast<int>(ts.size()), c.trains);
    for (auto* t : ts)
        EXPECT_EQ(childrenOf<Enemy>(t).size(), 8u) << "every member in play";

    // One whole train in one frame: it dies with its last member everywhere.
    const int firstTrainId = ts[0]->objectUID;
    for (Enemy* e : childrenOf<Enemy>(ts[0]))
        killOnServer(e);
    step();
    step();
    for (NetRole* role : roles) {
        EXPECT_EQ(static_cast<int>(trains(*role).size()), c.trains - 1);
        EXPECT_EQ(role->lookupObject(firstTrainId), nullptr);
    }
    EXPECT_EQ(stateOf(server), GameController::STATE_WAVE_RUNNING);

    // Then everything else (a shot gunner's chick too).
    WaveKiller killer{2};
    std::map<NetRole*, int> endedAt;
    for (int guard = 0; guard < 60 * 30 && !endedAt.count(&server) && !HasFailure(); ++guard) {
        onServer([&] { killer(controllerOf(server)); });
        step();
        for (NetRole* role : roles)
            if (!endedAt.count(role) && stateOf(*role) == GameController::STATE_WAVE_OVER)
                endedAt[role] = frameNumber;
    }
    ASSERT_TRUE(endedAt.count(&server)) << "the wave did not end";
    EXPECT_GE(killer.kills, 8 * (c.trains - 1));
    for (NetRole* role : roles)
        EXPECT_EQ(endedAt[role], endedAt[&server]) << "the wave ends in the same frame everywhere";
}

INSTANTIATE_TEST_SUITE_P(Waves, SweepPlayTest,
                         ::testing::Values(PlayCase{14, 8}, PlayCase{84, 8}, PlayCase{52, 6}, PlayCase{116, 6}),
                         [](const ::testing::TestParamInfo<PlayCase>& param) {
                             return "Wave" + std::to_string(param.param.wave);
                         });
