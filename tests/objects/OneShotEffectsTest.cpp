// The fire-and-forget sprites: the ring's geometry by detail, delay and
// direction, falling sprites leaving the view, feathers by kind, the egg's
// break and the twinkle, and how each ends.
#include "EffectsFixture.h"
#include "engine/present/SegmentedQuad.h"
#include "game/objects/effects/EggBreak.h"
#include "game/objects/effects/ExpandingRing.h"
#include "game/objects/effects/FallingSprite.h"
#include "game/objects/effects/FeatherParticle.h"
#include "game/objects/effects/Glint.h"

#include <cmath>

namespace {

// One frame at 60 frames per second.
constexpr double STEP = 1.0 / 60.0;

using OneShotEffectsTest = EffectsFixture;

Quad* ringSource(EffectsFixture&, Texture* t)
{
    // The ring is built from the first skin of the sheet, taken as a quad.
    return static_cast<Quad*>(t->skins[0]);
}

// The outer and inner radius the ring shows (pair 0 lies on +x).
std::pair<float, float> radii(const ExpandingRing& ring)
{
    const auto& v = ring.pSkin->vertexBuffer.vertexArray;
    // The ring is centred on the origin in these tests, so each vertex's x is its radius.
    return {v[0].x, v[1].x};
}

} // namespace

TEST_F(OneShotEffectsTest, RingSegmentsFollowTheDetailAndTheTextureRunsSixTimesAround)
{
    Quad* source = ringSource(*this, sheet(L"ring", 1, 64, 16));
    for (bool bHigh : {false, true}) {
        graphics->bHighDetail = bHigh;
        ExpandingRing ring(source, {0, 0, 0}, 0xFF00FF00, 100.0f, 0.5, 1.0);
        const auto& vb = ring.pSkin->vertexBuffer;
        // The edge vertices come in outer/inner pairs: 65 pairs at high detail, 33 at low.
        EXPECT_EQ(vb.vertices, bHigh ? 130 : 66);
        // The last vertex carries u = 6, which means the texture repeats six times around the
        // ring.
        EXPECT_FLOAT_EQ(vb.vertexArray.back().u, 6.0f) << "u runs past 1: the device wraps";
        EXPECT_TRUE(ring.bOwnsSkin);
    }
}

TEST_F(OneShotEffectsTest, RingBandsByInnerDelayDirectionAndEase)
{
    Quad* source = ringSource(*this, sheet(L"ring", 1, 64, 16));
    struct Case {
        const char* what;
        double innerDelay;
        bool bReverse, bEaseOut;
        double at; // seconds at speed 1
        float outer, inner;
        uint32_t alpha;
    };
    // The expected values fit outer = 100·t, inner = 100·(t − delay)/(1 − delay) held at 0 while t
    // is below the delay, and alpha = 255·(1 − t²) truncated. For example, half delay at t = 0.75
    // gives an outer radius of 75, an inner radius of 100·0.25/0.5 = 50 and an alpha of 255·0.4375
    // = 111. Easing out turns t = 0.5 into 1 − 0.5² = 0.75, which gives an outer radius of 75.
    const Case cases[] = {
        {"no delay: no band", 0.0, false, false, 0.5, 50, 50, 191},
        {"half delay: widest at mid-life", 0.5, false, false, 0.5, 50, 0, 191},
        {"half delay late", 0.5, false, false, 0.75, 75, 50, 111},
        {"a delay of 1 keeps the inner edge at the centre", 1.0, false, false, 0.5, 50, 0, 191},
        {"a delay past 1 too", 2.0, false, false, 0.75, 75, 0, 111},
        {"reversed: no width at the full radius, alpha 0", 0.5, true, false, 0.0, 100, 100, 0},
        {"eased", 0.5, false, true, 0.5, 75, 0, 191},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpandingRing ring(source, {0, 0, 0}, 0xFFFFFFFF, 100.0f, c.innerDelay, 1.0);
        ring.bReverse = c.bReverse;
        ring.bEaseOut = c.bEaseOut;
        // The ring jumps from 0 to c.at in one tick.
        ring.tick(c.at, c.at);
        EXPECT_NEAR(radii(ring).first, c.outer, 1e-3);
        EXPECT_NEAR(radii(ring).second, c.inner, 1e-3);
        EXPECT_TRUE(std::isfinite(radii(ring).second));
        EXPECT_EQ(ring.color >> 24, c.alpha);
        EXPECT_FALSE(ring.bDead);
    }
    // At speed 2, half a second brings its life to 1.
    ExpandingRing ring(source, {0, 0, 0}, 0xFFFFFFFF, 100.0f, 0.5, 2.0);
    ring.tick(0.5, 0.5);
    EXPECT_TRUE(ring.bDead) << "at life 1 it ends";
}

TEST_F(OneShotEffectsTest, AFallingSpriteRisesFallsAndEndsOnceOutOfView)
{
    useCamera();
    Draws d{privateRandomSeed};
    // The sprite's construction is replayed from the same seed: the first draw's low bit gives the
    // sign, and the next fraction gives the spin.
    const float sign = (d.next() & 1) ? 1.0f : -1.0f;
    const float spin = sign * (0.7853982f + 3.75f * 3.1415927f * static_cast<float>(d.fraction()));
    FallingSprite piece({0, 0, 0}, {0, 200, 0}, sprite(L"glint:0"));
    EXPECT_FLOAT_EQ(piece.spin, spin);
    EXPECT_EQ(piece.color, 0xFFCCCCCCu);
    float top = 0;
    int ticks = 0;
    // Each tick is rendered first, so visibility is known before the next tick decides whether the
    // sprite ends.
    for (; ticks < 600 && !piece.bDead; ++ticks) {
        piece.render();
        piece.tick((ticks + 1) * STEP, STEP);
        top = std::max(top, piece.position.y);
    }
    // At 200 units/s upward under 256 units/s², the peak is 200²/512 ≈ 78.1 units.
    EXPECT_NEAR(top, 200.0f * 200.0f / 512.0f, 2.0f) << "turns back under 256 units/s^2";
    ASSERT_TRUE(piece.bDead);
    EXPECT_LT(piece.position.y, -240.0f) << "it ended below the view";
}

TEST_F(OneShotEffectsTest, FeathersTakeTheirKindsColourSizeAndLife)
{
    struct Case {
        int kind;
        double lifeFactor;
        float scaleFactor;
        bool bBlend;
        uint32_t colour; // when not blended
    };
    // Kind 2 doubles both life and scale, and kind 6 halves the scale and has a fixed colour.
    const Case cases[] = {{2, 2.0, 2.0f, true, 0}, {3, 1.0, 1.0f, true, 0}, {5, 1.0, 1.0f, true, 0},
                          {6, 1.0, 0.5f, false, 0xFFFFDB6A}, {0, 1.0, 1.0f, false, 0xFFFFFFFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Draws d{privateRandomSeed};
        // The feather's draws are replayed in order: the life fraction first, two draws skipped,
        // then the scale fraction.
        const double life = 1 + 2 * d.fraction();
        d.next();
        d.next();
        const float scale = 1.0f + 0.4f * static_cast<float>(d.fraction());
        FeatherParticle feather(c.kind, {0, 0, 0}, 100.0f, 0.0f);
        EXPECT_DOUBLE_EQ(feather.life, life * c.lifeFactor);
        EXPECT_FLOAT_EQ(feather.baseScale, scale * c.scaleFactor);
        if (c.bBlend) {
            // Blended kinds keep their green channel between 0x2F and 0x89.
            const uint32_t g = (feather.color >> 8) & 0xFF;
            EXPECT_GE(g, 0x2Fu);
            EXPECT_LE(g, 0x89u);
        } else {
            EXPECT_EQ(feather.color, c.colour);
        }
        int ticks = 0;
        for (; ticks < 1000 && !feather.bDead; ++ticks)
            feather.tick((ticks + 1) * STEP, STEP);
        // It ends within two frames of its life.
        EXPECT_NEAR(ticks * STEP, feather.life, 2 * STEP);
    }
}

TEST_F(OneShotEffectsTest, AFeatherGlidesOutThenSinksWhileItSways)
{
    FeatherParticle feather(3, {10, 0, 0}, 100.0f, 0.0f);
    feather.life = 4.0;
    feather.tick(1.0, 1.0);
    // The sway has an amplitude of 16·0.25 = 4 units along x.
    const float sway = static_cast<float>(16.0 * std::cos(1.0 * feather.swayFrequency + feather.swayPhase) * 0.25);
    // After 1 s it has glided 100 units out from x = 10 and sunk 64 units.
    EXPECT_NEAR(feather.position.x, 110.0f + sway, 1e-3);
    EXPECT_NEAR(feather.position.y, -64.0f, 1e-3);
    EXPECT_FLOAT_EQ(feather.scale.x, feather.baseScale);
    feather.tick(3.7, 2.7);
    // With a life of 4, the last 15 % starts at 3.4 s, so 3.7 s is half-way through it.
    EXPECT_NEAR(feather.scale.x, feather.baseScale * 0.5f, 1e-4) << "half shrunk half-way through its last 15 %";
}

TEST_F(OneShotEffectsTest, AnEggBreakShowsItsLastFrameWhenDoneAndAGlintTwinklesOnce)
{
    EggBreak egg({0, 0, 0});
    EXPECT_EQ(egg.pSkin, nullptr) << "no skin before its first tick";
    egg.tick(0.0, 0.0);
    // The first tick shows frame 0; by 2 s it holds frame 4 and has ended.
    EXPECT_EQ(egg.pSkin, sheetNamed(L"eggBreak")->skins[0]);
    egg.tick(2.0, 2.0);
    EXPECT_EQ(egg.pSkin, sheetNamed(L"eggBreak")->skins[4]);
    EXPECT_TRUE(egg.bDead);

    Draws d{privateRandomSeed};
    const float rate = 0.5f + 0.5f * static_cast<float>(d.fraction());
    const uint32_t alpha = 128 + d.next() % 128;
    Glint glint({0, 0, 0});
    EXPECT_FLOAT_EQ(glint.rate, rate);
    EXPECT_EQ(glint.color >> 24, alpha);
    EXPECT_EQ(glint.scale.x, 0.0f);
    // A full twinkle lasts 1/rate, so at half of it the glint is at full scale with a rotation of
    // 2.5.
    const double half = 0.5 / rate;
    glint.tick(half, half);
    EXPECT_NEAR(glint.scale.x, 1.0f, 1e-4);
    EXPECT_NEAR(glint.rotation.z, 2.5f, 1e-4);
    EXPECT_FALSE(glint.bDead);
    // This tick brings the total to 2.1·half, which is past the full 1/rate.
    glint.tick(2.1 * half, 1.1 * half);
    EXPECT_TRUE(glint.bDead);
}
