// The warning signs: cone and ring geometry by detail, texture repeats in
// quarters, the fades, and the ends by life, anchor and duration.
#include "EffectsFixture.h"
#include "engine/present/FadingText.h"
#include "engine/present/SegmentedQuad.h"
#include "game/objects/effects/ArcSprite.h"
#include "game/objects/effects/BeamSprite.h"
#include "game/objects/effects/TiledStripSkin.h"
#include "game/objects/effects/WarningStrip.h"

#include <cmath>
#include <memory>

namespace {

constexpr double STEP = 1.0 / 60.0;

class WarningSignsTest : public EffectsFixture {
protected:
    void SetUp() override
    {
        EffectsFixture::SetUp();
        // The outline font is registered under its name, so ring captions can find it by that
        // name.
        outline = &makeFullFont(8, 10, L"fontSmallOutline");
        engine.pResourceManager->addResource(outline, L"fontSmallOutline");
    }
    Quad* source(const wchar_t* name) { return static_cast<Quad*>(sprite(name)); }
    FontQuad* outline = nullptr;
};

} // namespace

TEST_F(WarningSignsTest, ConesOpenToSinAngleTimesLengthWithSectionsByDetail)
{
    struct Case {
        bool bHigh;
        float angle;
        int vertices;
        float width;
    };
    // sin(PI/32)·400 ≈ 39.2 and sin(PI/8)·400 ≈ 153.1. A negative angle gives a skin height of 0.
    // Low detail uses 16 vertices and high detail 32.
    const Case cases[] = {{false, 3.1415927f / 32, 16, 39.2f}, {true, 3.1415927f / 32, 32, 39.2f},
                          {true, 3.1415927f / 8, 32, 153.1f}, {true, -0.5f, 32, 0.0f}};
    for (const Case& c : cases) {
        graphics->bHighDetail = c.bHigh;
        ArcSprite cone(400.0f, c.angle, source(L"warningBeam:1"));
        const auto& v = cone.pSkin->vertexBuffer;
        EXPECT_EQ(v.vertices, c.vertices);
        EXPECT_NEAR(v.vertexArray[0].y - v.vertexArray[1].y, 400.0f * std::sin(c.angle), 1e-3);
        EXPECT_NEAR(cone.pSkin->skinHeight, c.width, 0.05f);
        EXPECT_FLOAT_EQ(v.vertexArray.back().y, 0.0f) << "the point";
        // U falls by 400/128 = 3.125 from the first vertex to the point, repeating along the cone.
        EXPECT_FLOAT_EQ(v.vertexArray[0].u - v.vertexArray.back().u, 400.0f / 128.0f) << "repeats along the cone";
        // An origin of -200, half the length, puts the cone's point at the sprite's position.
        EXPECT_FLOAT_EQ(cone.pSkin->origin.x, -200.0f) << "the point at the sprite's position";
    }
}

TEST_F(WarningSignsTest, RingsRepeatTheirTextureInQuartersWithSegmentsByDetail)
{
    struct Case {
        bool bHigh;
        float radius;
        int vertices;
        float repeats;
    };
    // Low detail gives 66 vertices and high detail 130. The final U is 2.25 for radius 100 and
    // 0.75 for radius 40.
    const Case cases[] = {{false, 100, 66, 2.25f}, {true, 100, 130, 2.25f}, {true, 40, 130, 0.75f}};
    for (const Case& c : cases) {
        graphics->bHighDetail = c.bHigh;
        WarningStrip ring({10, 20, 0}, c.radius, 0xFF00FF00, L"SAFE ZONE");
        const auto& v = ring.pSkin->vertexBuffer;
        EXPECT_EQ(v.vertices, c.vertices);
        EXPECT_FLOAT_EQ(v.vertexArray.back().u, c.repeats);
        // The band spans radius ± 16, so the skin width is 2·(radius + 16).
        EXPECT_FLOAT_EQ(v.vertexArray[0].x, c.radius + 16) << "outer edge, the texture's top";
        EXPECT_FLOAT_EQ(v.vertexArray[1].x, c.radius - 16);
        EXPECT_FLOAT_EQ(ring.pSkin->skinWidth, 2 * (c.radius + 16));
    }
}

TEST_F(WarningSignsTest, ARingFadesInAndOutTurnsAndEndsAfterItsDuration)
{
    std::unique_ptr<WarningStrip> ring(createDangerZoneLabel({0, 0, 0}, 100));
    // The danger ring's RGB is 0xFF4000, and its caption uses the outline font with flags 0x15 and
    // no shadow.
    EXPECT_EQ(ring->color & 0x00FFFFFFu, 0x00FF4000u);
    ASSERT_NE(ring->caption, nullptr);
    EXPECT_EQ(ring->caption->text, L"DANGER ZONE!");
    EXPECT_EQ(ring->caption->textFlags, 0x15);
    EXPECT_EQ(ring->caption->bShadow, 0);
    EXPECT_EQ(ring->caption->font, outline);
    int ticks = 0;
    double time = 0;
    // Stops early once the ring is dead, so ticks counts only live ticks.
    auto runTo = [&](double until) {
        while (time + 1e-9 < until && !ring->bDead) {
            time += STEP;
            ring->tick(time, STEP);
            ++ticks;
        }
    };
    runTo(0.25);
    // The fade-in lasts 0.5 s. With the first tick at STEP, alpha at 0.25 is about 255·(0.25 -
    // 1/60)/0.5 ≈ 119.
    EXPECT_NEAR(static_cast<double>(ring->color >> 24), 255 * (0.25 - STEP) / 0.5, 1.0);
    runTo(1.0);
    EXPECT_EQ(ring->color >> 24, 255u);
    // At 1.0 s the ring is opaque and has turned to rotation 0.125.
    EXPECT_NEAR(ring->rotation.z, 0.125f, 1e-4);
    runTo(2.9);
    EXPECT_LT(ring->color >> 24, 255u);
    runTo(3.2);
    EXPECT_TRUE(ring->bDead);
    // 180 ticks of 1/60 reach 3.0 s, and the ring dies on the 181st.
    EXPECT_EQ(ticks, 181) << "dead after its first tick past 3.0 s";

    std::unique_ptr<WarningStrip> safe(createSafeZoneLabel({0, 0, 0}, 40));
    EXPECT_EQ(safe->caption->text, L"SAFE ZONE");
    EXPECT_EQ(safe->color, 0xFF00FF00u);
}

TEST_F(WarningSignsTest, BeamSignsEndByLifeOrByTheirAnchor)
{
    BeamSprite timed(-0.25f, source(L"warningBeam:0"));
    timed.strip()->setLength(300);
    timed.lifetime = 0.1;
    timed.tick(0.05, 0.05);
    EXPECT_FALSE(timed.bDead);
    timed.tick(0.1, 0.05);
    // Two ticks of 0.05 reach the 0.1 s life, so the beam dies on the second tick.
    EXPECT_TRUE(timed.bDead) << "a life of 0.1 in frames of 0.05 ends on the second tick";

    for (bool bArc : {false, true}) {
        auto enemy = std::make_unique<OvxBase>();
        std::unique_ptr<Renderable> sign;
        ObjectRef* anchor;
        bool* bDieWithAnchor;
        double* lifetime;
        if (bArc) {
            auto* cone = new ArcSprite(200, 0.3f, source(L"warningBeam:1"));
            // The anchor, die flag and lifetime are reached through pointers, so one body tests
            // both the beam and the cone.
            anchor = &cone->anchor, bDieWithAnchor = &cone->bDieWithAnchor, lifetime = &cone->lifetime;
            sign.reset(cone);
        } else {
            auto* beam = new BeamSprite(0.5f, source(L"warningBeam:0"));
            anchor = &beam->anchor, bDieWithAnchor = &beam->bDieWithAnchor, lifetime = &beam->lifetime;
            sign.reset(beam);
        }
        anchor->set(enemy.get());
        *bDieWithAnchor = true;
        *lifetime = 10;
        sign->tick(STEP, STEP);
        EXPECT_FALSE(sign->bDead);
        // Destroying the object clears the reference, and the sign dies on its next tick even with
        // most of its 10 s life left.
        enemy.reset(); // the anchor is killed
        sign->tick(2 * STEP, STEP);
        EXPECT_TRUE(sign->bDead) << "on its first tick after the reference cleared, life left or not";
    }
    BeamSprite forever(0.0f, source(L"warningBeam:0"));
    // With no lifetime and no anchor set, 100 ticks leave the beam alive.
    for (int i = 0; i < 100; ++i)
        forever.tick(i * STEP, STEP);
    EXPECT_FALSE(forever.bDead) << "no life and no anchor: its creator ends it";
}
