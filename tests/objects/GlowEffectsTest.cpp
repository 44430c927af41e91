// The energy pull and the corona glow on the recording device.
#include "engine/core/PrivateRandom.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/Quad.h"
#include "engine/present/Texture.h"
#include "game/objects/glow/CoronaGlow.h"
#include "game/objects/glow/EnergyPull.h"
#include "game/objects/glow/EnergyPullParticle.h"
#include "game/objects/glow/GlowDiscSkin.h"
#include "game/objects/glow/KeyCarrierGlow.h"
#include "present/GraphicsFixture.h"

#include <cmath>

namespace {

// Opens an 800-wide window, then installs a new resource manager holding five textures under the
// names the glow effects look up. It also fixes the private random seed, so streak spawning
// repeats from run to run.
class GlowEffectsTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        config.setBool(L"OvxGraphics", L"bSimulate256x256TextureHW", false);
        startWindowed(800);
        // Resets the shared scene links so nothing is left over from an earlier test.
        Renderable::sceneLinks = {};
        resources = std::make_unique<ResourceManager>();
        engine.pResourceManager = resources.get();
        add(flare, 64, 64, L"flareBig:0");
        add(stream0, 32, 8, L"energyPull:0");
        add(stream1, 32, 8, L"energyPull:1");
        add(stream2, 32, 8, L"energyPull:2");
        add(corona, 64, 32, L"godcorona2:0");
        privateRandomSeed = 12345;
    }
    void TearDown() override
    {
        // The engine's pointer is cleared before the manager it points at is destroyed.
        engine.pResourceManager = nullptr;
        resources.reset();
        GraphicsFixture::TearDown();
    }
    void add(std::unique_ptr<Texture>& t, int w, int h, const wchar_t* name)
    {
        // A w×h texture whose first skin is registered under the name. quadOf reads that same skin
        // back as a Quad.
        t = std::make_unique<Texture>(w, h, 0);
        resources->addResource(t->skins[0], name);
    }
    Quad* quadOf(std::unique_ptr<Texture>& t) { return static_cast<Quad*>(t->skins[0]); }

    std::unique_ptr<ResourceManager> resources;
    std::unique_ptr<Texture> flare, stream0, stream1, stream2, corona;
};

// One tick at 60 frames a second.
constexpr double STEP = 1.0 / 60.0;

} // namespace

TEST_F(GlowEffectsTest, TheStreakCountRisesWithTheSquareOfTime)
{
    EnergyPull pull({10, 20, 0}, 0, 1.0, 0.5, 1.0f);
    pull.tick(0, 0);
    EXPECT_EQ(pull.countChildren(), 1) << "one streak at once";
    struct Case {
        double t;
        int target;
    };
    // The pairs fit (t + 1) squared capped at 50: 0 gives 1, 1 gives 4, 6 gives 49, and 6.072
    // gives 7.072² ≈ 50.01, which is already capped.
    const Case cases[] = {{0.0, 1}, {1.0, 4}, {6.0, 49}, {6.072, 50}, {100.0, 50}};
    for (const Case& c : cases) {
        pull.timeInState = c.t;
        EXPECT_EQ(pull.streakTarget(), c.target) << c.t;
    }
    pull.timeInState = 0;
    double t = 0;
    // Even while the target rises, each tick adds at most one streak.
    for (int i = 0; i < 20; ++i) {
        const int before = pull.countChildren();
        pull.tick(t += STEP, STEP);
        EXPECT_LE(pull.countChildren(), before + 1) << "one new streak a tick at most";
    }
}

// Type 1 starts both flares at size 0, coloured 0xFFFF0000 and 0xFFFF4000. After 60 ticks (1 s)
// the scale is near 1, half of the final 2.0. After 130 ticks it is exactly 2. The flares turn at
// +t and −t.
TEST_F(GlowEffectsTest, TheFlaresGrowToFullSizeAndTurnApart)
{
    EnergyPull pull({0, 0, 0}, 1, 1.0, 0.5, 2.0f);
    pull.tick(0, 0);
    EXPECT_EQ(pull.scale.x, 0.0f);
    EXPECT_EQ(pull.secondFlare.scale.x, 0.0f);
    EXPECT_EQ(pull.color, 0xFFFF0000u);
    EXPECT_EQ(pull.secondFlare.color, 0xFFFF4000u);
    double t = 0;
    for (int i = 0; i < 60; ++i)
        pull.tick(t += STEP, STEP);
    EXPECT_NEAR(pull.scale.x, 1.0f, 0.02f) << "half size after 1 s";
    for (int i = 0; i < 70; ++i)
        pull.tick(t += STEP, STEP);
    EXPECT_FLOAT_EQ(pull.scale.x, 2.0f);
    EXPECT_FLOAT_EQ(pull.rotation.z, static_cast<float>(t));
    EXPECT_FLOAT_EQ(pull.secondFlare.rotation.z, static_cast<float>(-t));
}

TEST_F(GlowEffectsTest, AnUnknownTypeHasNoStreaks)
{
    // The types -1, 3 and 1000 spawn no streak, and rendering a pull without streaks must still
    // work.
    for (int type : {-1, 3, 1000}) {
        EnergyPull pull({0, 0, 0}, type, 5.0, 1.0, 1.0f);
        double t = 0;
        for (int i = 0; i < 30; ++i)
            pull.tick(t += STEP, STEP);
        EXPECT_EQ(pull.countChildren(), 0) << type;
        pull.render();
    }
}

TEST_F(GlowEffectsTest, AStreakFallsInAndEndsAfterHalfASecond)
{
    // After 0.125 s the head is at offset 112.5 while the tail is still at 150. Width is the 37.5
    // gap divided by the 32-pixel texture width, about 1.17, and height is half that. By 0.5 s in
    // total the streak is dead.
    EnergyPullParticle streak(quadOf(stream0), {100, 0, 0}, 0.0f, 150.0f);
    streak.tick(0.125, 0.125);
    EXPECT_FLOAT_EQ(streak.position.x - 100.0f, 112.5f) << "head at 150 x (1 - 0.25)";
    EXPECT_FLOAT_EQ(streak.scale.x, (150.0f - 112.5f) / 32.0f) << "the tail still at 150";
    EXPECT_FLOAT_EQ(streak.scale.y, streak.scale.x / 2);
    EXPECT_FALSE(streak.bDead);
    streak.tick(0.5, 0.375);
    EXPECT_TRUE(streak.bDead);
}

TEST_F(GlowEffectsTest, TheDiscRimWobblesAroundTheSpritesHalfExtents)
{
    // The 64×32 corona gives rim half extents of 32 and 16. The disc holds 66 vertices: the
    // centre, 64 rim vertices and one that closes the fan.
    CoronaGlow glow(quadOf(corona), 4.0, 0.0f);
    GlowDiscSkin* disc = glow.getDisc();
    const std::vector<Vertex>& v = disc->vertexBuffer.vertexArray;
    ASSERT_EQ(v.size(), 66u);
    EXPECT_EQ(v[1].x, 0.0f) << "collapsed until the first rim update";
    double t = 0;
    for (int i = 0; i < 10; ++i) {
        glow.tick(t += STEP, STEP);
        const float p = static_cast<float>(4.0 * t);
        // At vertex 1 the angle is 0, so both wobble terms reduce to cos p. Across the whole rim
        // the factor stays within 1 ± 0.375, that is from 0.625 to 1.375.
        const float k0 = 1.0f + 0.25f * std::cos(p) + 0.125f * std::cos(p);
        EXPECT_FLOAT_EQ(v[1].x, 32.0f * k0);
        EXPECT_NEAR(v[1].y, 0.0f, 1e-5f);
        const float theta = 6.2831855f * 16 / 64;
        const float k16 = 1.0f + 0.25f * std::cos(5 * theta + p) + 0.125f * std::cos(16 * theta + p);
        EXPECT_NEAR(v[17].y, 16.0f * k16 * std::sin(theta), 1e-4f);
        EXPECT_GE(k16, 0.625f);
        EXPECT_LE(k16, 1.375f);
        EXPECT_EQ(v[65].x, v[1].x) << "the closing vertex";
    }
    EXPECT_EQ(glow.rotation.z, 0.0f) << "spin 0 never turns";
    // A spin of 2 over 0.5 s turns the glow by 1 radian.
    CoronaGlow spinning(quadOf(corona), 4.0, 2.0f);
    spinning.tick(0.5, 0.5);
    EXPECT_FLOAT_EQ(spinning.rotation.z, 1.0f);
}

TEST_F(GlowEffectsTest, TheDiscDrawsOneFanWithTheCentreInTheDrawColour)
{
    // One tick builds the rim. The recorded calls are then cleared, so only the render's draws
    // remain.
    CoronaGlow glow(quadOf(corona), 4.0, 0.0f);
    glow.color = 0xFF123456;
    glow.tick(0.1, 0.1);
    device.calls.clear();
    glow.render();
    std::vector<const platform::RecordingDevice::Call*> draws = device.callsOf(Call::DRAW);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->primitive, platform::PrimitiveType::TRIANGLE_FAN);
    EXPECT_EQ(draws[0]->count, 66) << "64 triangles: the centre, 64 rim vertices and the closing one";
}

// Without its sprite the glow would size itself 0 and send that 0 to every
// joiner: a missing or flat sprite is a resource error naming it.
TEST_F(GlowEffectsTest, AKeyGlowSpriteMissingOrWithoutWidthIsAResourceError)
{
    // Both passes must stop with a fatal resource error naming the sprite and leave sizeFactor at
    // 0. The first pass has no sprite at all, and the second has one of zero width.
    for (bool bPresent : {false, true}) {
        SCOPED_TRACE(bPresent ? "without width" : "missing");
        auto flat = std::make_unique<Quad>();
        // A fresh manager each pass, so the fixture's corona is not there and only the flat quad
        // may be.
        resources = std::make_unique<ResourceManager>();
        engine.pResourceManager = resources.get();
        if (bPresent)
            resources->addResource(flat.get(), L"godcorona2:0");
        KeyCarrierGlow glow; // a spawn alone looks nothing up
        std::wstring text = expectFatal([&] { glow.local_setSize(40.0f); });
        EXPECT_NE(text.find(L"godcorona2:0"), std::wstring::npos) << "names the sprite";
        EXPECT_EQ(glow.sizeFactor, 0.0f);
    }
}

