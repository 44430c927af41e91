// The engine's ready-made effects: particle bursts into a cone with the
// private generator, their lifetimes, the spark burst, flares, and the
// resource errors of sprites the effects cannot draw with.
#include "engine/core/ChildIterator.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/BurstSpark.h"
#include "engine/present/FlashSprite.h"
#include "engine/present/FrameParticle.h"
#include "engine/present/GlintParticle.h"
#include "engine/present/ParticleGroup.h"
#include "engine/present/Quad.h"
#include "engine/present/SparkBurst.h"
#include "engine/present/Texture.h"
#include "present/GraphicsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// The full turn the tests use for roll and spin, as a float; the cone falls off only for spreads
// strictly below it, so a spread equal to it counts as a full circle.
constexpr float TWO_PI = 6.2831854820251465f;

// The generator as the effects use it, run on its own copy of the seed.
struct Fractions {
    // Advanced by every next(); comparing it with privateRandomSeed after an effect is built shows
    // whether the effect drew exactly as many fractions as the prediction.
    uint32_t seed;
    double next()
    {
        // A linear congruential step in unsigned 32-bit arithmetic, which wraps modulo 2^32 as the
        // expected values require.
        seed = seed * 214013u + 2531011u;
        // Only the top 16 bits become the fraction, so results lie in [0, 1) in steps of 1/65536;
        // a top half of 32768 gives 0.5.
        return static_cast<double>(seed >> 16) / 65536.0;
    }
};

// The cone's angle and speed for two fractions.
struct Cone {
    float angle, speed;
};
// Draws exactly two fractions, in order: the first sets t in [-1, 1) and the angle offset
// spread·t/2, the second the speed between minSpeed and maxSpeed. With direction 0.5 and spread 1,
// t = -1 gives angle 0 and t = 0 gives 0.5.
Cone cone(Fractions& f, float direction, float spread, float minSpeed, float maxSpeed)
{
    const double t = 2.0 * f.next() - 1.0;
    Cone c{static_cast<float>(direction + spread * 0.5 * t),
           static_cast<float>(minSpeed + f.next() * (maxSpeed - minSpeed))};
    // Below a full turn the speed is scaled by cos(t·π/2), which is 1 at the cone's middle and
    // near 0 at its edges; a full turn or wider keeps the drawn speed.
    if (spread < TWO_PI)
        c.speed *= static_cast<float>(std::cos(t * std::numbers::pi / 2));
    return c;
}

// Lists the children in ChildIterator order and casts each without a check, so every child must be
// a T; the tests pair this order with the order of their predicted draws.
template <class T>
std::vector<T*> childrenOf(OvxBase& parent)
{
    std::vector<T*> out;
    for (ChildIterator it(&parent); !it.done; it.step())
        out.push_back(static_cast<T*>(it.current));
    return out;
}

// Starts a windowed graphics setup, hangs its own ResourceManager on the engine and registers the
// named sprites the effects look up: three frame sheets and four single sprites. Every test starts
// with privateRandomSeed at 12345.
class ParticleEffectsTest : public GraphicsFixture {
protected:
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        config.setBool(L"OvxGraphics", L"bSimulate256x256TextureHW", false);
        startWindowed(800);
        // Reset to an empty value so links left by an earlier test cannot carry over into this
        // one.
        Renderable::sceneLinks = {};
        resources = std::make_unique<ResourceManager>();
        // Effects find sprites by name through engine.pResourceManager, so it must point at this
        // manager before any effect is built.
        engine.pResourceManager = resources.get();
        explosion = makeSheet(9, 32);
        explosion->registerSprites(*resources, L"explosion");
        smoke = makeSheet(3, 16);
        smoke->registerSprites(*resources, L"smoke");
        flareSmall = makeSheet(2, 8);
        flareSmall->registerSprites(*resources, L"flareSmall");
        addSprite(glint, 16, 16, L"glint:0");
        addSprite(flareBig, 64, 64, L"flareBig:0");
        addSprite(sparkTinted, 32, 4, L"spark:0");
        addSprite(sparkWhite, 40, 4, L"spark:1");
        // The Fractions copies in the tests start from this same value to predict each draw.
        privateRandomSeed = 12345;
    }
    void TearDown() override
    {
        // Unhooked first so the engine never points at the manager once resources.reset() destroys
        // it.
        engine.pResourceManager = nullptr;
        sheets.clear();
        resources.reset();
        GraphicsFixture::TearDown();
    }

    // A sheet of `frames` square frames side by side.
    Texture* makeSheet(int frames, int size)
    {
        // The texture is `frames` frames wide; its first skin is narrowed to frame 0 and one Quad
        // per further frame is appended, so 9 frames of 32 give a 288×32 texture with frame i at x
        // = 32·i.
        auto t = std::make_unique<Texture>(size * frames, size, 0);
        static_cast<Quad*>(t->skins[0])->setTextureRect({.left = 0, .top = 0, .bottom = size, .right = size});
        for (int i = 1; i < frames; ++i) {
            auto* q = new Quad();
            q->texture = t.get();
            q->setTextureRect({.left = i * size, .top = 0, .bottom = size, .right = (i + 1) * size});
            t->skins.push_back(q);
        }
        // Kept in sheets until TearDown, which keeps the returned pointer valid for the whole
        // test.
        sheets.push_back(std::move(t));
        return sheets.back().get();
    }
    // Creates a single-image texture and registers its first skin under name; the member
    // unique_ptr keeps the texture alive.
    void addSprite(std::unique_ptr<Texture>& t, int w, int h, const wchar_t* name)
    {
        t = std::make_unique<Texture>(w, h, 0);
        resources->addResource(t->skins[0], name);
    }
    // Looks the name up in the fixture's manager and casts the result to Skin without checking its
    // kind.
    Skin* skinOf(const wchar_t* name) { return static_cast<Skin*>(resources->find(true, name)); }

    std::unique_ptr<ResourceManager> resources;
    std::vector<std::unique_ptr<Texture>> sheets;
    Texture* explosion = nullptr;
    Texture* smoke = nullptr;
    Texture* flareSmall = nullptr;
    std::unique_ptr<Texture> glint, flareBig, sparkTinted, sparkWhite;
};

} // namespace

// Predicts five particles from a private copy of the seed and checks them field by field, then
// ticks at 1/64 s and checks which particles remain against each predicted death tick.
TEST_F(ParticleEffectsTest, FrameParticlesLiveTheRatesDrawnWithAFixedSeed)
{
    const Vector3 at{100, -50, 0};
    // The arguments match the predictions below: speeds 10 to 40 around direction 0.5 with spread
    // 1, sizes 1 to 3, rates 1.0 to 4.0.
    ParticleGroup group(5, at, 10, 40, 0.5f, 1.0f, 1, 3, 0xFF808080, explosion, 1.0, 4.0);

    // Per particle: angle, speed, rate, size, then the particle's own roll.
    Fractions f{12345};
    struct Expected {
        Cone cone;
        float rate, size, roll;
    };
    std::vector<Expected> expected;
    for (int i = 0; i < 5; ++i) {
        Expected e{cone(f, 0.5f, 1.0f, 10, 40), 0, 0, 0};
        e.rate = 1.0f + static_cast<float>(f.next()) * 3.0f;
        e.size = 1.0f + static_cast<float>(f.next()) * 2.0f;
        e.roll = static_cast<float>(f.next() * TWO_PI);
        expected.push_back(e);
    }
    // Five fractions per particle: the group must have drawn exactly as many as the copy.
    EXPECT_EQ(privateRandomSeed, f.seed);

    const std::vector<FrameParticle*> particles = childrenOf<FrameParticle>(group);
    ASSERT_EQ(particles.size(), 5u);
    for (size_t i = 0; i < particles.size(); ++i) {
        const FrameParticle& p = *particles[i];
        const Expected& e = expected[i];
        EXPECT_EQ(p.rate, static_cast<double>(e.rate)) << i;
        EXPECT_EQ(p.scale, Vector3(e.size, e.size, 1)) << i;
        EXPECT_EQ(p.rotation.z, e.roll) << i;
        EXPECT_EQ(p.start, at) << i;
        // The end is the start moved by the cone's speed along its angle, so the speed acts as a
        // distance rather than a rate.
        EXPECT_NEAR(p.end.x, at.x + std::cos(e.cone.angle) * e.cone.speed, 1e-4) << i;
        EXPECT_NEAR(p.end.y, at.y + std::sin(e.cone.angle) * e.cone.speed, 1e-4) << i;
        EXPECT_EQ(p.color, 0xFF808080u);
        EXPECT_TRUE(p.bSkipVisibility);
        EXPECT_EQ(p.pSkin, nullptr); // no frame before the first tick
        EXPECT_EQ(p.position, Vector3(0, 0, 0));
    }

    // Each particle is gone at the first tick after 1 / rate seconds; the
    // group ends itself with its last one.
    const double dt = 1.0 / 64;
    // A particle is gone at the first k where the float rate·k·dt exceeds 1 strictly: rate 2 gives
    // 33, since at 32 the product is exactly 1.
    std::vector<int> deathTick(particles.size(), -1);
    for (size_t i = 0; i < particles.size(); ++i)
        for (int k = 1; deathTick[i] < 0; ++k)
            if (static_cast<float>(expected[i].rate * (k * dt)) > 1.0f)
                deathTick[i] = k;
    const int lastDeath = *std::max_element(deathTick.begin(), deathTick.end());
    for (int k = 1; k <= lastDeath; ++k) {
        group.tick(0, dt);
        const auto alive = static_cast<size_t>(std::count_if(deathTick.begin(), deathTick.end(),
                                                             [k](int d) { return d > k; }));
        ASSERT_EQ(childrenOf<FrameParticle>(group).size(), alive) << "tick " << k;
        EXPECT_EQ(group.bDead, alive == 0) << "tick " << k;
    }
    for (size_t i = 0; i < particles.size(); ++i) {
        EXPECT_GT(deathTick[i] * dt, 1.0 / expected[i].rate) << i;
        EXPECT_LE(deathTick[i] * dt, 1.0 / expected[i].rate + dt) << i;
    }
}

TEST_F(ParticleEffectsTest, TheConeNarrowsSpeedsTowardsItsEdgeUnlessItIsAFullCircle)
{
    struct Case {
        float spread;
        bool bFallOff;
    };
    // Spread 0 still falls off: t still varies, so speed shrinks even though every angle is 1; 7
    // is wider than a full turn and keeps full speed.
    const Case cases[] = {{0.0f, true}, {1.5f, true}, {TWO_PI, false}, {7.0f, false}};
    for (const Case& c : cases) {
        privateRandomSeed = 777;
        Fractions f{777};
        ParticleGroup group;
        group.createGlints(6, {0, 0, 0}, 20, 20, 1.0f, c.spread, 0xFFFFFFFF, 1.0);
        for (GlintParticle* g : childrenOf<GlintParticle>(group)) {
            // Three draws per glint, in the order createGlints makes them: t, speed, spin.
            const double t = 2.0 * f.next() - 1.0;
            f.next();                                    // the speed: 20 either way
            EXPECT_EQ(g->spin, static_cast<float>(f.next() * TWO_PI)) << c.spread;
            const Vector3 flight = g->end - g->start;
            const float expectedSpeed = c.bFallOff ? 20.0f * static_cast<float>(std::cos(t * std::numbers::pi / 2))
                                                   : 20.0f;
            const float angle = static_cast<float>(1.0 + c.spread * 0.5 * t);
            EXPECT_NEAR(flight.x, std::cos(angle) * expectedSpeed, 1e-4) << c.spread;
            EXPECT_NEAR(flight.y, std::sin(angle) * expectedSpeed, 1e-4) << c.spread;
        }
    }
}

TEST_F(ParticleEffectsTest, AnEmptyGroupEndsAtItsFirstTick)
{
    for (int count : {0, -3}) {
        // Zero and negative counts make no child and draw no fraction; the group lives until its
        // first tick, when having no children ends it.
        ParticleGroup group(count, {0, 0, 0}, 1, 2, 0, 1, 1, 1, 0xFFFFFFFF, explosion, 1, 1);
        EXPECT_EQ(group.firstChild, nullptr);
        EXPECT_EQ(privateRandomSeed, 12345u); // nothing drawn
        EXPECT_FALSE(group.bDead);
        group.tick(0, 0.01);
        EXPECT_TRUE(group.bDead);
    }
}

TEST_F(ParticleEffectsTest, AFrameParticleEasesOutAndPlaysItsSheetOverItsLife)
{
    // Rate 2 on the 9 frames of "explosion": 0.5 s of life along 100 units.
    FrameParticle p({10, 20, 0}, 0.0f, 100.0f, 2.0f, 0xFFFFFFFF, explosion, 2.0);
    struct Step {
        double dt;
        float x;
        int frame; // -1: dead
    };
    // Rate 2 makes each 0.125 s step add 0.25 of the life p. x eases out as 1 - (1 - p)^2, so p =
    // 0.25 gives 0.4375; the frame is p·8, reaching frame 8, the last of nine, at p = 1; the final
    // 0.0625 s step pushes p past 1 and the particle dies.
    const Step steps[] = {
        {0.0, 10, 0},   {0.125, 10 + 100 * 0.4375f, 2}, {0.125, 10 + 100 * 0.75f, 4},
        {0.125, 10 + 100 * 0.9375f, 6}, {0.125, 110, 8}, {0.0625, 0, -1},
    };
    for (const Step& s : steps) {
        p.tick(0, s.dt);
        if (s.frame < 0) {
            EXPECT_TRUE(p.bDead) << p.timeInState;
            continue;
        }
        EXPECT_FALSE(p.bDead) << p.timeInState;
        EXPECT_FLOAT_EQ(p.position.x, s.x) << p.timeInState;
        EXPECT_EQ(p.position.y, 20.0f);
        EXPECT_EQ(p.pSkin, explosion->skins[static_cast<size_t>(s.frame)]) << p.timeInState;
    }

    // Explosions and smoke find their sheets by name.
    std::unique_ptr<ParticleGroup> e(spawnExplosion(2, {0, 0, 0}, 1, 2, 0, 1, 1, 1, 0xFFFFFFFF, 1, 2));
    std::unique_ptr<ParticleGroup> s(spawnSmoke(2, {0, 0, 0}, 1, 2, 0, 1, 1, 1, 0xFFFFFFFF, 1, 2));
    EXPECT_EQ(childrenOf<FrameParticle>(*e).at(1)->spriteSheet, explosion);
    EXPECT_EQ(childrenOf<FrameParticle>(*s).at(0)->spriteSheet, smoke);
}

TEST_F(ParticleEffectsTest, AGlintSpinsAndShrinksToNothing)
{
    // Rate 0.5 gives a two-second life. After 1 s, p = 0.5: scale is 0.75 of its starting 1.5 and
    // x is 0.75 of the way to 50. At p = 1 it still lives at zero scale and dies only on the next
    // tick.
    GlintParticle g({0, 0, 0}, 0.0f, 50.0f, 0xFF00FF00, 0.5);
    EXPECT_EQ(g.pSkin, skinOf(L"glint:0"));
    const float spin0 = g.spin;
    g.tick(0, 0);
    EXPECT_EQ(g.scale, Vector3(1.5f, 1.5f, 1));
    EXPECT_EQ(g.rotation, Vector3(0, 0, spin0));
    g.tick(0, 1.0); // p = 0.5
    EXPECT_FLOAT_EQ(g.scale.x, 1.5f * 0.75f);
    EXPECT_FLOAT_EQ(g.rotation.z, spin0 + 2.0f); // 4 x rate radians per second
    EXPECT_FLOAT_EQ(g.position.x, 50 * 0.75f);
    g.tick(0, 1.0); // p = 1
    EXPECT_FALSE(g.bDead);
    EXPECT_EQ(g.scale.x, 0.0f);
    EXPECT_FLOAT_EQ(g.position.x, 50);
    g.tick(0, 0.01);
    EXPECT_TRUE(g.bDead);
}

TEST_F(ParticleEffectsTest, ABurstSparkStreaksOutAndEndsWhenItsTailPassesItsHead)
{
    BurstSpark s(skinOf(L"spark:0"), {5, 5, 0}, static_cast<float>(std::numbers::pi / 2), 100, 0xFF0000FF, 1.0);
    EXPECT_TRUE(s.bSkipVisibility);
    EXPECT_FLOAT_EQ(s.rotation.z, static_cast<float>(std::numbers::pi / 2));
    EXPECT_EQ(s.color, 0xFF0000FFu);
    float minThickness = 1e9f;
    double t = 0;
    while (!s.bDead && t < 2) {
        // Steps of 1/16 s are exact in binary, so t == 0.5 and the final t == 0.8125 compare
        // exactly; the loop also stops after 2 s if the spark never dies.
        s.tick(0, 0.0625);
        t += 0.0625;
        minThickness = std::min(minThickness, s.scale.y);
        if (t == 0.5) {
            // head 75, tail 1.25 x 100 x 0.4375; the skin is 32 wide.
            EXPECT_NEAR(s.position.y, 5 + 75, 1e-3);
            EXPECT_NEAR(s.position.x, 5, 1e-3);
            // scale.x is the streak's length between tail and head divided by the skin's 32-pixel
            // width.
            EXPECT_FLOAT_EQ(s.scale.x, (75 - 54.6875f) / 32);
        }
    }
    EXPECT_EQ(t, 0.8125); // the first tick after 0.75 s
    EXPECT_EQ(minThickness, 0.25f);
}

TEST_F(ParticleEffectsTest, ASparkBurstTintsItsFlareAndSparksAndEndsWhenBothAreGone)
{
    struct Case {
        uint32_t colour;
        const wchar_t* sparkName;
        uint32_t sparkColour, flareColour;
    };
    // Colour 0 picks the untinted spark:1 with white sparks and a fixed flare colour; the non-zero
    // colour tints flare and sparks alike and picks spark:0.
    const Case cases[] = {{0, L"spark:1", 0xFFFFFFFF, 0xFFFF4000}, {0xFF20C0FF, L"spark:0", 0xFF20C0FF, 0xFF20C0FF}};
    for (const Case& c : cases) {
        privateRandomSeed = 99;
        SparkBurst burst(4, {30, 40, 0}, 10, 20, 0, 1, c.colour, 3.0f, 2.0);
        EXPECT_EQ(burst.pSkin, skinOf(L"flareBig:0"));
        EXPECT_EQ(burst.position, Vector3(30, 40, 0));
        EXPECT_EQ(burst.color, c.flareColour);
        EXPECT_EQ(burst.flareScale, 3.0f);
        Fractions f{99};
        const std::vector<BurstSpark*> sparks = childrenOf<BurstSpark>(burst);
        ASSERT_EQ(sparks.size(), 4u);
        for (BurstSpark* s : sparks) {
            // Each spark draws two fractions: the cone's angle and its speed, used as the spark's
            // length.
            const Cone k = cone(f, 0, 1, 10, 20);
            EXPECT_EQ(s->angle, k.angle);
            EXPECT_EQ(s->length, k.speed);
            EXPECT_EQ(s->rate, 2.0);
            EXPECT_EQ(s->pSkin, skinOf(c.sparkName));
            EXPECT_EQ(s->color, c.sparkColour);
        }

        // The flare shrinks from flareScale 3 to 1.5 at 0.125 s and 0 at 0.25 s; the rate-2 sparks
        // end at the first tick past 0.375 s, so the burst dies on the 0.5 s tick, when its last
        // child is gone.
        burst.tick(0, 0.125);
        EXPECT_EQ(burst.scale.x, 1.5f);
        EXPECT_EQ(burst.scale.y, 1.5f);
        burst.tick(0, 0.125);
        EXPECT_EQ(burst.scale.x, 0.0f);
        EXPECT_FALSE(burst.bDead); // the sparks live 0.375 s
        burst.tick(0, 0.125);
        EXPECT_FALSE(burst.bDead);
        burst.tick(0, 0.125);
        EXPECT_EQ(burst.firstChild, nullptr);
        EXPECT_TRUE(burst.bDead);
    }
}

TEST_F(ParticleEffectsTest, ASparkBurstDrawsItsSparksBeneathTheFlare)
{
    SparkBurst burst(2, {0, 0, 0}, 10, 20, 0, 1, 0xFF112233, 1.0f, 1.0);
    burst.tick(0, 0.0625);
    // Dropped so only this render's calls are counted.
    device.calls.clear();
    burst.render();
    const std::vector<const Call*> draws = device.callsOf(Call::DRAW);
    // Two sparks and then the flare: the sparks draw first so the flare lands on top, with the
    // burst colour as its texture factor.
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0]->state.texture, sparkTinted->dxTexture);
    EXPECT_EQ(draws[1]->state.texture, sparkTinted->dxTexture);
    EXPECT_EQ(draws[2]->state.texture, flareBig->dxTexture);
    EXPECT_EQ(draws[2]->state.textureFactor, 0xFF112233u);
}

TEST_F(ParticleEffectsTest, AFlareTakesTheSmallOrTheBigImageBySize)
{
    struct Case {
        float size;
        bool bBig;
        float startScale;
    };
    // Sizes 1 and 2 take flareSmall at scale size; 2.5 and 6 take flareBig at half the size, so 6
    // gives 3.
    const Case cases[] = {{1.0f, false, 1.0f}, {2.0f, false, 2.0f}, {2.5f, true, 1.25f}, {6.0f, true, 3.0f}};
    for (const Case& c : cases) {
        FlashSprite flare({7, 8, 0}, 0xFFFFE0C0, 4.0, c.size);
        EXPECT_EQ(flare.pSkin, c.bBig ? skinOf(L"flareBig:0") : flareSmall->skins[0]) << c.size;
        EXPECT_EQ(flare.startScale, c.startScale) << c.size;
        EXPECT_EQ(flare.progress, 0.0f);
        EXPECT_EQ(flare.rate, 4.0);
        EXPECT_EQ(flare.position, Vector3(7, 8, 0));
        EXPECT_EQ(flare.color, 0xFFFFE0C0u);
    }
}

TEST_F(ParticleEffectsTest, AFlashSpriteFlickersAsItShrinksAndEndsPastItsEnd)
{
    FlashSprite flash(skinOf(L"glint:0"), {1, 2, 3}, 0xFF00FF00, 2.0f, 4.0);
    EXPECT_EQ(flash.pSkin, skinOf(L"glint:0"));
    EXPECT_EQ(flash.position, Vector3(1, 2, 3));
    Fractions f{12345};
    const double timeInState = flash.timeInState;
    // Each tick adds 0.25 (rate 4 × 0.0625 s) and draws one fraction r, so scale is the base 2
    // times 1 - progress, flickered by a factor between 0.75 and 1.25.
    for (float progress : {0.25f, 0.5f, 0.75f, 1.0f}) {
        flash.tick(0, 0.0625);
        const float r = static_cast<float>(f.next());
        EXPECT_FLOAT_EQ(flash.progress, progress);
        EXPECT_FLOAT_EQ(flash.scale.x, (0.75f + 0.5f * r) * 2.0f * (1 - progress));
        EXPECT_EQ(flash.scale.x, flash.scale.y);
        EXPECT_FALSE(flash.bDead);
    }
    flash.tick(0, 0.0625);
    EXPECT_TRUE(flash.bDead);
    EXPECT_EQ(flash.timeInState, timeInState); // its own clock only
}

TEST_F(ParticleEffectsTest, SpritesTheEffectsCannotDrawWithAreResourceErrors)
{
    // A sheet without frames.
    Texture* empty = makeSheet(1, 8);
    // With its one skin destroyed and removed the sheet has no frames; it is registered by name so
    // the error can name it.
    empty->skins[0]->destroy();
    empty->skins.clear();
    resources->addResource(empty, L"emptySheet");
    std::wstring text = expectFatal([&] { FrameParticle({0, 0, 0}, 0, 1, 1, 0xFFFFFFFF, empty, 1.0); });
    EXPECT_NE(text.find(L"Sprite sheet 'emptySheet' has no frames."), std::wstring::npos) << wideToUtf8(text);

    // A spark of no width would stretch by 1 / 0.
    Quad thin;
    thin.setSize(0, 4);
    resources->addResource(&thin, L"thinSpark");
    text = expectFatal([&] { BurstSpark(&thin, {0, 0, 0}, 0, 10, 0xFFFFFFFF, 1.0); });
    EXPECT_NE(text.find(L"Sprite 'thinSpark' has no width."), std::wstring::npos) << wideToUtf8(text);

    // The burst checks its spark sprite even when it makes no spark.
    Quad thinTinted;
    thinTinted.setSize(0, 4);
    // A second manager holds only flareBig:0 and a zero-width spark:0, so a burst of no sparks
    // finds its flare and then fails on the spark.
    std::unique_ptr<ResourceManager> other = std::make_unique<ResourceManager>();
    engine.pResourceManager = other.get();
    other->addResource(flareBig->skins[0], L"flareBig:0");
    other->addResource(&thinTinted, L"spark:0");
    text = expectFatal([&] { SparkBurst(0, {0, 0, 0}, 1, 2, 0, 1, 0xFF00FF00, 1, 1); });
    EXPECT_NE(text.find(L"Sprite 'spark:0' has no width."), std::wstring::npos) << wideToUtf8(text);

    // Missing names and names of another kind.
    text = expectFatal([&] { GlintParticle({0, 0, 0}, 0, 1, 0xFFFFFFFF, 1.0); });
    EXPECT_NE(text.find(L"Could not find resource 'glint:0'."), std::wstring::npos) << wideToUtf8(text);
    text = expectFatal([&] { delete spawnSmoke(1, {0, 0, 0}, 1, 2, 0, 1, 1, 1, 0xFFFFFFFF, 1, 1); });
    EXPECT_NE(text.find(L"Could not find resource 'smoke'."), std::wstring::npos) << wideToUtf8(text);
    // A plain Quad under the name is found, but is not a sheet.
    other->addResource(&thinTinted, L"smoke");
    text = expectFatal([&] { delete spawnSmoke(1, {0, 0, 0}, 1, 2, 0, 1, 1, 1, 0xFFFFFFFF, 1, 1); });
    EXPECT_NE(text.find(L"Resource 'smoke' is not a sprite sheet."), std::wstring::npos) << wideToUtf8(text);
    // Restored before other is destroyed at the end of the test, so the engine never points at it.
    engine.pResourceManager = resources.get();
}
