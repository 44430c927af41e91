// The screen fader: its level follows the target at one unit per second, it
// draws nothing when clear and three strips of the spiral band otherwise
// (the fringes only at high detail), the band grows and thickens with the
// level, and its vertex buffers are made once.
#include "game/app/GameConfiguration.h"
#include "game/app/ScreenFader.h"
#include "present/GraphicsFixture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace {

// Each test opens its window with startWindowed(800) and then empties the recorded device calls,
// so the first calls recorded are those a fader makes as it is built, which the buffer test
// counts.
class ScreenFaderTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        startWindowed(800);
        device.calls.clear();
    }

    // Draws the fader at `level` (as a frame would) and returns its draws.
    std::vector<const Call*> drawAt(ScreenFader& fader, float level)
    {
        // Setting the level directly skips tick(), so a test can draw any level at once instead of
        // waiting for the fade.
        fader.level = level;
        // The record is emptied after the level is set and before rendering, so everything left in
        // it, uploads included, comes from this one render.
        device.calls.clear();
        fader.render();
        return device.callsOf(Call::DRAW);
    }

    // Segment i of a strip: the radii of its two vertices.
    static float radiusOf(const Vertex& v) { return std::hypot(v.x, v.y); }
};

// One fade: a fader starts at start with target set, and levels holds the expected level after
// each tick of dt seconds.
struct FadeCase {
    const char* name;
    float start, target;
    double dt;
    std::vector<float> levels; // after each tick
};

TEST_F(ScreenFaderTest, TheLevelFollowsTheTargetAtOneUnitPerSecondWithoutPassingIt)
{
    // A tick moves the level by dt towards the target and stops on it: to a middle target, 0.4 +
    // 0.2 would pass 0.5, so the third tick lands on 0.5; back from the middle, 0.5 + 0.4 = 0.9,
    // then 1.3 is held to 1.0.
    const FadeCase cases[] = {
        {"in", 0.0f, 1.0f, 0.25, {0.25f, 0.5f, 0.75f, 1.0f, 1.0f}},
        {"out", 1.0f, 0.0f, 0.25, {0.75f, 0.5f, 0.25f, 0.0f, 0.0f}},
        {"in, uneven steps", 0.0f, 1.0f, 0.3, {0.3f, 0.6f, 0.9f, 1.0f, 1.0f}},
        {"out, uneven steps", 1.0f, 0.0f, 0.3, {0.7f, 0.4f, 0.1f, 0.0f, 0.0f}},
        {"to a middle target", 0.0f, 0.5f, 0.2, {0.2f, 0.4f, 0.5f, 0.5f}},
        {"back from the middle", 0.5f, 1.0f, 0.4, {0.9f, 1.0f}},
        {"at the target", 1.0f, 1.0f, 0.25, {1.0f, 1.0f}},
    };
    for (const FadeCase& c : cases) {
        ScreenFader fader;
        fader.level = c.start;
        fader.target = c.target;
        for (size_t k = 0; k < c.levels.size(); ++k) {
            fader.tick(0.0, c.dt);
            EXPECT_NEAR(fader.level, c.levels[k], 1e-6f) << c.name << " tick " << k;
            EXPECT_GE(fader.level, std::min(c.start, c.target)) << c.name;
            EXPECT_LE(fader.level, std::max(c.start, c.target)) << c.name;
        }
        // EXPECT_EQ rather than EXPECT_NEAR, because only a level of exactly zero draws nothing,
        // so a fade out must land on 0 exactly.
        EXPECT_EQ(fader.level, c.target) << c.name << ": it ends exactly on the target";
    }
}

// For dt = 0.1 this gives 10 frames and for dt = 1/64 it gives 64, with std::lround rounding the
// quotient to the nearest whole frame; the fade must still be short after frames - 1 ticks and
// done after the last, in both directions.
TEST_F(ScreenFaderTest, AFullFadeTakesOneSecondEachWay)
{
    for (const double dt : {0.1, 1.0 / 64.0}) {
        const int frames = static_cast<int>(std::lround(1.0 / dt));
        ScreenFader fader;
        fader.target = 1.0f;
        for (int k = 1; k < frames; ++k)
            fader.tick(0.0, dt);
        EXPECT_LT(fader.level, 1.0f) << dt;
        fader.tick(0.0, dt);
        EXPECT_EQ(fader.level, 1.0f) << dt << ": black after one second";

        fader.target = 0.0f;
        for (int k = 1; k < frames; ++k)
            fader.tick(0.0, dt);
        EXPECT_GT(fader.level, 0.0f) << dt;
        fader.tick(0.0, dt);
        EXPECT_EQ(fader.level, 0.0f) << dt << ": clear after one second";
    }
}

TEST_F(ScreenFaderTest, TheSpiralsRadiiGrowByFourPerMilleASegment)
{
    ScreenFader fader;
    const struct {
        size_t i;
        float radius, tolerance;
    } cases[] = {{0, 2.0f, 1e-6f}, {1, 3.004f, 1e-5f}, {2, 4.012016f, 1e-5f}, {328, 680.0f, 1.0f}, {383, 909.0f, 1.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(fader.ringRadius[c.i], c.radius, c.tolerance) << c.i;
    EXPECT_TRUE(fader.bSkipVisibility) << "never culled";
}

TEST_F(ScreenFaderTest, NothingIsDrawnWhileTheLevelIsExactlyZero)
{
    ScreenFader fader;
    fader.target = 1.0f; // not reached before a tick
    device.calls.clear();
    fader.render();
    // Not only no draw: no device call of any kind is made while the level is zero.
    EXPECT_TRUE(device.calls.empty());
}

struct DetailCase {
    int detail; // -1: no settings
    size_t strips;
};

TEST_F(ScreenFaderTest, APositiveLevelDrawsTheSolidBandUnblendedThenTheFringesAtHighDetail)
{
    GameConfiguration config(GameConfiguration::DETACHED);
    // Detail 0 draws only the solid band; detail 1, and a fader with no configuration, add the two
    // fringes for three strips.
    const DetailCase cases[] = {{0, 1}, {1, 3}, {-1, 3}};
    for (const DetailCase& c : cases) {
        ScreenFader fader;
        if (c.detail >= 0) {
            config.detail = c.detail;
            fader.config = &config;
        }
        for (const float level : {1e-6f, 0.5f, 1.0f}) {
            const std::vector<const Call*> draws = drawAt(fader, level);
            ASSERT_EQ(draws.size(), c.strips) << c.detail << " at " << level;
            for (size_t k = 0; k < draws.size(); ++k) {
                const Call& d = *draws[k];
                EXPECT_EQ(d.primitive, platform::PrimitiveType::TRIANGLE_STRIP);
                EXPECT_EQ(d.count, 768);
                EXPECT_EQ(d.state.texture, 0u);
                // The vertex colours alone: the fringes fade by their alpha.
                EXPECT_EQ(d.state.colourOp, platform::StageOp::SELECT_TEXTURE);
                EXPECT_EQ(d.state.alphaOp, platform::StageOp::SELECT_TEXTURE);
                EXPECT_EQ(d.state.bAlphaBlend, k > 0) << "the solid band is drawn without blending";
            }
            // The solid band is drawn with blending off, so the fader must turn it back on before
            // it returns.
            EXPECT_TRUE(device.state().bAlphaBlend) << "blending is on again afterwards";
        }
    }
}

TEST_F(ScreenFaderTest, HalfwayTheBandReachesSegment96TaperingOverItsLast56AtASixteenthOfItsWidth)
{
    ScreenFader fader;
    const std::vector<const Call*> draws = drawAt(fader, 0.5f);
    ASSERT_EQ(draws.size(), 3u);
    const std::vector<Vertex>& solid = draws[0]->vertices;
    ASSERT_EQ(solid.size(), 768u);
    const auto widthOf = [&](size_t i) {
        // The gap between ring i and the ring one turn (64 segments) inside it; segments of the
        // first turn measure from the centre, 0.
        return fader.ringRadius[i] - (i >= 64 ? fader.ringRadius[i - 64] : 0.0f);
    };
    // The band's width at segment i as a share of a sixteenth of the
    // segment's width: whole up to segment 40, then tapering to nothing.
    const struct {
        size_t i;
        float share;
    } cases[] = {{0, 1.0f}, {39, 1.0f}, {40, 1.0f}, {68, 0.5f}, {95, 1.0f / 56}, {96, 0.0f}, {200, 0.0f}, {383, 0.0f}};
    // From segment 40 the share falls linearly to 0 at segment 96, so segment 68, which is 28
    // short of 96, has 28 / 56 = 0.5.
    for (const auto& c : cases) {
        const float inner = radiusOf(solid[2 * c.i]), outer = radiusOf(solid[2 * c.i + 1]);
        const float mid = (fader.ringRadius[c.i] + (c.i >= 64 ? fader.ringRadius[c.i - 64] : 0.0f)) / 2;
        EXPECT_NEAR(outer - inner, c.share * widthOf(c.i) / 16, 1e-3f) << c.i;
        EXPECT_NEAR((outer + inner) / 2, mid, 1e-3f) << c.i;
    }
    // Width is positive for segments 0 to 95 only; from 96 on, the two edge vertices meet and the
    // band has ended.
    for (size_t i = 0; i < 384; ++i)
        EXPECT_EQ(radiusOf(solid[2 * i + 1]) > radiusOf(solid[2 * i]), i < 96) << i;
    for (const Vertex& v : solid) {
        EXPECT_EQ(v.colour, 0xFF000000u);
        EXPECT_EQ(v.z, 0.0f);
    }

    // Segment 64 starts the second of six turns, at the first's angle.
    const Vertex& a = solid[0];
    const Vertex& b = solid[2 * 64];
    // Equal angles at segments 0 and 64 give 64 segments a turn, so the 384 segments make six
    // turns.
    EXPECT_NEAR(std::atan2(a.y, a.x), std::atan2(b.y, b.x), 1e-4f);

    // The fringes run from the band's edge, opaque, to half its width
    // beyond, clear.
    const size_t i = 10;
    // With h half the band's width at segment 10, in the untapered part, each fringe spans h/2:
    // the inner one runs from mid - 1.5h, colour 0, to the band's edge at mid - h, opaque, and the
    // outer one mirrors it.
    const float h = (radiusOf(solid[2 * i + 1]) - radiusOf(solid[2 * i])) / 2;
    const float mid = (radiusOf(solid[2 * i + 1]) + radiusOf(solid[2 * i])) / 2;
    const std::vector<Vertex>& innerFringe = draws[1]->vertices;
    const std::vector<Vertex>& outerFringe = draws[2]->vertices;
    EXPECT_NEAR(radiusOf(innerFringe[2 * i]), mid - 1.5f * h, 1e-3f);
    EXPECT_EQ(innerFringe[2 * i].colour, 0x00000000u);
    EXPECT_NEAR(radiusOf(innerFringe[2 * i + 1]), mid - h, 1e-3f);
    EXPECT_EQ(innerFringe[2 * i + 1].colour, 0xFF000000u);
    EXPECT_NEAR(radiusOf(outerFringe[2 * i]), mid + h, 1e-3f);
    EXPECT_EQ(outerFringe[2 * i].colour, 0xFF000000u);
    EXPECT_NEAR(radiusOf(outerFringe[2 * i + 1]), mid + 1.5f * h, 1e-3f);
    EXPECT_EQ(outerFringe[2 * i + 1].colour, 0x00000000u);
}

TEST_F(ScreenFaderTest, AtFullLevelNeighbouringTurnsTouch)
{
    ScreenFader fader;
    // The largest i tried, 263, pairs with segment 327, the last one before the taper, where the
    // edges would no longer meet.
    const std::vector<Vertex> solid = drawAt(fader, 1.0f).at(0)->vertices;
    // The outer edge of segment i lies on the inner edge of segment i + 64
    // (up to the tapered end, from segment 328).
    for (size_t i : {0, 100, 250, 263})
        EXPECT_NEAR(radiusOf(solid[2 * i + 1]), radiusOf(solid[2 * (i + 64)]), 1e-2f) << i;
}

TEST_F(ScreenFaderTest, ItsThreeVertexBuffersAreMadeOnceAndRefilledOnlyWhenTheLevelMoves)
{
    const int liveBefore = device.liveVertexBuffers();
    auto fader = std::make_unique<ScreenFader>();
    // The constructor alone makes all three buffers, one per strip, before any render.
    const std::vector<const Call*> made = device.callsOf(Call::CREATE_BUFFER);
    ASSERT_EQ(made.size(), 3u);
    std::set<uint32_t> ids;
    for (const Call* c : made) {
        EXPECT_EQ(c->count, 768);
        ids.insert(c->id);
    }

    struct {
        float level;
        size_t uploads;
    } frames[] = {{0.2f, 3}, {0.2f, 0}, {0.7f, 3}, {1.0f, 3}, {1.0f, 0}};
    for (const auto& f : frames) {
        const std::vector<const Call*> draws = drawAt(*fader, f.level);
        EXPECT_TRUE(device.callsOf(Call::CREATE_BUFFER).empty()) << f.level;
        EXPECT_TRUE(device.callsOf(Call::RELEASE_BUFFER).empty()) << f.level;
        EXPECT_EQ(device.callsOf(Call::UPLOAD_BUFFER).size(), f.uploads) << f.level;
        std::set<uint32_t> drawn;
        for (const Call* d : draws)
            drawn.insert(d->id);
        EXPECT_EQ(drawn, ids) << f.level;
        EXPECT_EQ(device.liveVertexBuffers(), liveBefore + 3);
    }
    fader.reset();
    EXPECT_EQ(device.liveVertexBuffers(), liveBefore);
}

} // namespace
