// Waves 13 and 87 on a server and two clients: the same nine paths, the
// second wave's half again as large (its field and its tangents), every
// ring changing shape at the same moments on a 16 s cycle after the 4 s
// entry, the outer paths turning three times as fast, and each wave played
// whole while the server shoots what holds it open, every frame compared.
#include "waves/WaveWorld.h"

#include "game/enemies/barriers/Barrier.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chickens/ChickenShooter.h"
#include "game/enemies/chicks/Chick.h"
#include "game/flow/Wave.h"
#include "game/objects/Enemy.h"
#include "game/objects/MoverController.h"
#include "game/objects/BezierSegment.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverOnPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

enum Shape { SQUARE, ELLIPSE, STAR }; // the order each ring's paths are made in

struct WaveSurroundMorphTest : WaveWorld {
    // The rings sweep the whole field but for its safe centre: the ships
    // wait there.
    void SetUp() override
    {
        WaveWorld::SetUp();
        parkShips(15.0f, 0.0f);
    }
    int stateOf(NetRole& role) { return controllerOf(role).OvxBase::state; }
    void holdAllFire()
    {
        everywhere([](GameController& gc) {
            for (BasicLink* c = gc.getLayer(GameControllerFace::LAYER_PLAY)->firstChild; c; c = c->next)
                if (auto* e = dynamic_cast<Enemy*>(static_cast<OvxBase*>(c)))
                    e->attackIntervalMin = e->attackIntervalMax = 0.0;
        });
    }
    // Where the path is at `fraction` of its length, whatever its progress.
    static Vector3 pointAt(const PathObject& path, float fraction)
    {
        Vector3 out;
        path.evaluateAt(out, fraction - path.progress, nullptr);
        return out;
    }
};

} // namespace

namespace {

struct Knot {
    Vector3 at, tangent;
};

// The knots of ring r's path of `shape` on a field of half size w by h at
// scale f: squares and ellipses of 0.95, 0.8 and 0.6 of the half size,
// five-pointed stars widened by 1.2 with one point straight up.
std::vector<Knot> expectedKnots(int ring, int shape, float w, float h, float f)
{
    constexpr float PI = 3.14159265358979f;
    const float size[] = {0.95f, 0.8f, 0.6f};
    const float outer[] = {1.2f, 0.9f, 0.6f}, inner[] = {0.72f, 0.45f, 0.3f};
    const float sz = size[ring];
    std::vector<Knot> k;
    if (shape == SQUARE) {
        const float t = 200.0f * f;
        k = {{{sz * w, sz * h, 0}, {-t, t, 0}}, {{-sz * w, sz * h, 0}, {-t, -t, 0}},
             {{-sz * w, -sz * h, 0}, {t, -t, 0}}, {{sz * w, -sz * h, 0}, {t, t, 0}}};
    } else if (shape == ELLIPSE) {
        const float t = 150.0f * f;
        k = {{{sz * w, 0, 0}, {0, t, 0}}, {{0, sz * h, 0}, {-t, 0, 0}}, {{-sz * w, 0, 0}, {0, -t, 0}}, {{0, -sz * h, 0}, {t, 0, 0}}};
    } else {
        for (int i = 0; i < 10; ++i) {
            const float theta = 2.0f * PI * static_cast<float>(i) / 10.0f + PI / 10.0f;
            const float rho = (i % 2 ? inner[ring] : outer[ring]) * h;
            const float l = 0.125f * f * rho;
            k.push_back({{1.2f * rho * std::cos(theta), rho * std::sin(theta), 0},
                         {1.2f * l * std::cos(theta + PI / 2.0f), l * std::sin(theta + PI / 2.0f), 0}});
        }
    }
    return k;
}

struct ScaleCase {
    int wave;
    float scale;
};

struct WaveSurroundMorphPathsTest : WaveSurroundMorphTest, ::testing::WithParamInterface<ScaleCase> {};

} // namespace

TEST_P(WaveSurroundMorphPathsTest, NinePathsThreeOfEachShapeOnAFieldAndTangentsOfTheWavesScale)
{
    const ScaleCase c = GetParam();
    census(c.wave);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(waveOf(server)->playfieldScale, c.scale);
    const float w = 400.0f * c.scale, h = 240.0f * c.scale;
    EXPECT_EQ(controllerOf(server).getPlayfieldBounds().right, w);
    const auto paths = inLayer<PathObject>(server, GameControllerFace::LAYER_WAVE);
    ASSERT_EQ(paths.size(), 9u);
    for (size_t p = 0; p < 9; ++p) {
        SCOPED_TRACE(testing::Message() << "path " << p);
        const int ring = static_cast<int>(p / 3), shape = static_cast<int>(p % 3);
        EXPECT_EQ(paths[p]->style, shape == SQUARE ? 2 : 0);
        // The outer ring's paths turn three times as fast as the others.
        EXPECT_NEAR(paths[p]->speed, ring == 0 ? 0.15f : 0.05f, 1e-3f);
        EXPECT_TRUE(paths[p]->bLoop) << "closed";
        const std::vector<Knot> knots = expectedKnots(ring, shape, w, h, c.scale);
        ASSERT_EQ(paths[p]->path.countSegments(), static_cast<int>(knots.size()));
        size_t i = 0;
        // Knots and tangents travel as 16-bit floats.
        for (BasicLink* l = paths[p]->path.segments.firstChild; l; l = l->next, ++i) {
            const auto* seg = static_cast<BezierSegment*>(static_cast<OvxBase*>(l));
            EXPECT_NEAR(seg->start.x, knots[i].at.x, 0.5f) << "knot " << i;
            EXPECT_NEAR(seg->start.y, knots[i].at.y, 0.5f) << "knot " << i;
            EXPECT_NEAR(seg->startTangent.x, knots[i].tangent.x, 0.5f) << "knot " << i;
            EXPECT_NEAR(seg->startTangent.y, knots[i].tangent.y, 0.5f) << "knot " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, WaveSurroundMorphPathsTest,
                         ::testing::Values(ScaleCase{13, 1.0f}, ScaleCase{87, 1.5f}),
                         [](const ::testing::TestParamInfo<ScaleCase>& param) {
                             return "Wave" + std::to_string(param.param.wave);
                         });

TEST_F(WaveSurroundMorphTest, EveryRingChangesShapeAtTheSameMomentsOnASixteenSecondCycle)
{
    census(13);
    holdAllFire();
    const auto paths = inLayer<PathObject>(server, GameControllerFace::LAYER_WAVE);
    ASSERT_EQ(paths.size(), 9u);
    std::map<const PathObject*, int> shapeOf, ringOf;
    for (size_t k = 0; k < 9; ++k) {
        shapeOf[paths[k]] = static_cast<int>(k % 3);
        ringOf[paths[k]] = static_cast<int>(k / 3);
    }
    const auto enemies = inLayer<Enemy>(server, GameControllerFace::LAYER_PLAY);
    ASSERT_EQ(enemies.size(), 64u);
    double since = 2 * testFrameStep;
    // Mid-leg times: the entry towards the ellipse, then star, square, star,
    // ellipse again.
    struct Probe {
        double at;
        int shape;
    };
    for (const Probe& p : {Probe{2.0, ELLIPSE}, Probe{6.0, STAR}, Probe{10.0, SQUARE}, Probe{14.0, STAR},
                           Probe{18.0, ELLIPSE}, Probe{22.0, STAR}, Probe{26.0, SQUARE}}) {
        while (since < p.at) {
            frame();
            since += testFrameStep;
        }
        for (size_t e = 0; e < enemies.size(); ++e) {
            auto* leg = dynamic_cast<MoverOnPath*>(enemies[e]->getMoverController()->getActiveMover());
            ASSERT_NE(leg, nullptr) << "enemy " << e << " at " << p.at;
            EXPECT_EQ(shapeOf[leg->getPathObject()], p.shape) << "enemy " << e << " at " << p.at;
            EXPECT_EQ(ringOf[leg->getPathObject()], e < 32 ? 0 : e < 56 ? 1 : 2) << "enemy " << e;
        }
    }
}

TEST_F(WaveSurroundMorphTest, RingsBreatheFromShapeToShape)
{
    // Mid-way through the square leg the outer ring's riders sit on the
    // square's edges, beyond 0.95 of a half size on one axis at least.
    census(13);
    holdAllFire();
    const auto enemies = inLayer<Enemy>(server, GameControllerFace::LAYER_PLAY);
    ASSERT_EQ(enemies.size(), 64u);
    for (int i = 0; i < 60 * 12 - 2; ++i)
        frame();
    for (size_t e = 0; e < 32; ++e) {
        const Vector3 at = enemies[e]->position;
        EXPECT_GT(std::max(std::fabs(at.x) / 380.0f, std::fabs(at.y) / 228.0f), 0.97f) << "enemy " << e;
    }
}

namespace {

struct MorphCase {
    int wave;
    int essential; // enemies the server shoots before the wave ends
};

struct WaveSurroundMorphPlayTest : WaveSurroundMorphTest, ::testing::WithParamInterface<MorphCase> {};

} // namespace

TEST_P(WaveSurroundMorphPlayTest, PlayedWholeOnlyTheEssentialRingsHoldItOpen)
{
    const MorphCase c = GetParam();
    const double toRunning = runCampaign(c.wave, GameController::STATE_WAVE_RUNNING, 10.0);
    ASSERT_EQ(stateOf(server), GameController::STATE_WAVE_RUNNING);
    EXPECT_NEAR(toRunning, 3.1, 3 * testFrameStep);
    holdAllFire();
    int killed = 0;
    std::map<NetRole*, int> endedAt;
    int barriersLeft = -1;
    for (int guard = 0; guard < 60 * 30 && !endedAt.count(&server) && !HasFailure(); ++guard) {
        if (guard % 4 == 0) {
            int barriers = 0;
            Enemy* next = nullptr;
            for (Enemy* e : inLayer<Enemy>(server, GameControllerFace::LAYER_PLAY)) {
                if (dynamic_cast<Barrier*>(e))
                    ++barriers;
                else if (!next && e->health > 0)
                    next = e;
            }
            barriersLeft = barriers;
            if (next) {
                killOnServer(next);
                ++killed;
            }
        }
        frame();
        for (NetRole* role : roles)
            if (!endedAt.count(role) && stateOf(*role) == GameController::STATE_WAVE_OVER)
                endedAt[role] = frameNumber;
    }
    ASSERT_TRUE(endedAt.count(&server)) << "the wave did not end";
    EXPECT_EQ(killed, c.essential);
    EXPECT_EQ(barriersLeft, 64 - c.essential) << "no barrier shot, and none held the wave open";
    for (NetRole* role : roles)
        EXPECT_EQ(endedAt[role], endedAt[&server]) << "the wave ends in the same frame everywhere";
}

INSTANTIATE_TEST_SUITE_P(Variants, WaveSurroundMorphPlayTest, ::testing::Values(MorphCase{13, 56}, MorphCase{87, 32}),
                         [](const ::testing::TestParamInfo<MorphCase>& param) {
                             return "Wave" + std::to_string(param.param.wave);
                         });
