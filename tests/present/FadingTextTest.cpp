// Fading and drifting texts and fading sprites: their fade tables, delays,
// shadows and removal.
#include "engine/present/DriftingText.h"
#include "engine/present/FadingSprite.h"
#include "engine/present/FadingText.h"
#include "present/FontFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every test gets a windowed device and one font whose glyphs "a" to "z" are 4 x 16 pixels;
// FontFixture's vectors own the font and its page.
class FadingTextTest : public FontFixture {
protected:
    void SetUp() override
    {
        FontFixture::SetUp();
        startWindowed(800);
        font = &makeFont();
        font->addSourceTexture(&makeUniformPage(26, 4, 16), 'a');
    }
    // The alpha byte after each of `ticks` ticks of `dt` seconds.
    template <class T>
    static std::vector<int> alphas(T& node, double dt, int ticks)
    {
        std::vector<int> out;
        for (int i = 0; i < ticks; ++i) {
            node.tick(0.0, dt);
            // Each entry is read after its tick, so entry i is the alpha after tick i + 1; the
            // shift keeps only the top byte of the ARGB colour.
            out.push_back(static_cast<int>(node.color >> 24));
        }
        return out;
    }
    FontQuad* font = nullptr;
};

// Ticks and draws are counted on a child.
struct Probe : OvxBase {
    int ticks = 0, renders = 0;
    void tick(double, double) override { ++ticks; }
    void render() override { ++renders; }
};

} // namespace

TEST_F(FadingTextTest, FadeInAndOutOverItsLife)
{
    // Worked: at age 0.25, halfway through the 0.5 fade-in, 255 x 0.5 = 127.5 is stored as 127; at
    // 1.75 a quarter second of fade-out is left, again 127; at 2.0 the alpha is 0.
    FadingText t({0, 0, 0}, L"abc", font, 0xFF00FF00);
    t.life = 2.0;
    t.fadeIn = 0.5;
    t.fadeOut = 0.5;
    // Ages 0.25, 0.5 ... 2.0.
    EXPECT_EQ(alphas(t, 0.25, 8), (std::vector<int>{127, 255, 255, 255, 255, 255, 127, 0}));
    EXPECT_EQ(t.age, 2.0);
    // Reaching the life exactly does not kill the text; the next tick, taking the age to 2.25,
    // sets bDead.
    EXPECT_FALSE(t.bDead);
    t.tick(0.0, 0.25);
    EXPECT_TRUE(t.bDead);
    EXPECT_EQ(t.color & 0x00FFFFFFu, 0x0000FF00u);
}

TEST_F(FadingTextTest, TheDelayRunsOutBeforeTheLifeStarts)
{
    FadingText t({0, 0, 0}, L"abc", font, 0xFFFFFFFF);
    t.delay = 1.0;
    for (int i = 0; i < 3; ++i) {
        t.tick(0.0, 0.3);
        t.render();
    }
    EXPECT_TRUE(draws().empty());
    EXPECT_EQ(t.age, 0.0);
    // Three ticks wait 0.9 of the 1.0 delay and leave the age at 0; the fourth crosses the delay,
    // yet the age gains the full 0.3, not the 0.2 past it.
    t.tick(0.0, 0.3);
    EXPECT_DOUBLE_EQ(t.age, 0.3);
    t.render();
    EXPECT_FALSE(draws().empty());
}

TEST_F(FadingTextTest, WithoutFadesTheGivenAlphaStays)
{
    FadingText t({0, 0, 0}, L"abc", font, 0x80FFFFFF);
    t.life = 1.0;
    EXPECT_EQ(alphas(t, 0.25, 4), (std::vector<int>{0x80, 0x80, 0x80, 0x80}));
}

TEST_F(FadingTextTest, AShadowFallsFourUnitsBelowWithAQuarterOfTheAlpha)
{
    graphics->bHighDetail = true;
    struct Case {
        uint32_t color;
        uint32_t shadow;
    };
    // Both cases fit 0x40 scaled by the text's alpha over 255 and truncated: 64 x 127 / 255 = 31.9
    // gives 0x1F.
    const Case cases[] = {{0xFFFFFFFF, 0x40000000}, {0x7FFFFFFF, 0x1F000000}};
    for (const Case& c : cases) {
        device.calls.clear();
        FadingText t({100, 50, 0}, L"a", font, c.color);
        // With no flags the glyph's top left lands on the given point, so the text sits at y 50
        // and its shadow at 46.
        t.textFlags = 0;
        t.render();
        const auto d = draws();
        ASSERT_EQ(d.size(), 2u);
        EXPECT_EQ(d[0]->state.textureFactor, c.shadow);
        EXPECT_EQ(topLeft(*d[0]).y, 46.0f);
        EXPECT_EQ(topLeft(*d[1]).y, 50.0f);
        EXPECT_EQ(d[1]->state.textureFactor, c.color);
    }
}

TEST_F(FadingTextTest, ATextKeptAfterItsLifeDrawsNothing)
{
    FadingText t({0, 0, 0}, L"abc", font, 0xFFFFFFFF);
    t.life = 0.5;
    t.bRemoveWhenDone = 0;
    for (int i = 0; i < 5; ++i)
        t.tick(0.0, 0.25);
    EXPECT_FALSE(t.bDead);
    t.render();
    EXPECT_TRUE(draws().empty());
}

TEST_F(FadingTextTest, ADriftingTextRisesAndFadesOutAtTheEnd)
{
    DriftingText t(font, {10, 20, 0}, L"abc", 0xFFFFFFFF, {0, 64, 0}, 1.0);
    EXPECT_EQ(t.bShadow, 0);
    EXPECT_EQ(t.textFlags, 0x84);
    EXPECT_EQ(alphas(t, 0.25, 4), (std::vector<int>{255, 255, 255, 0}));
    // Four ticks of 0.25 make one second at 64 units a second in y, so 20 + 64 = 84; the centre
    // moves with the position.
    EXPECT_FLOAT_EQ(t.position.y, 84.0f);
    EXPECT_FLOAT_EQ(t.centre.y, 84.0f);
}

TEST_F(FadingTextTest, AFadingSpriteFadesAndThenRemovesItself)
{
    FadingSprite s;
    s.life = 2.0;
    s.fadeIn = 0.25;
    s.fadeOut = 0.5;
    const std::vector<int> a = alphas(s, 0.125, 16); // ages 0.125 ... 2.0
    EXPECT_EQ(a[0], 127);
    for (int i = 1; i <= 11; ++i)
        EXPECT_EQ(a[static_cast<size_t>(i)], 255) << i;
    // Age 1.625 leaves 0.375 of the 0.5 fade-out: 255 x 0.75 = 191.25, stored as 191.
    EXPECT_EQ(a[12], 191);
    EXPECT_EQ(a[13], 127);
    EXPECT_EQ(a[15], 0);
    EXPECT_FALSE(s.bDead);
    s.tick(0.0, 0.125);
    EXPECT_TRUE(s.bDead);
}

TEST_F(FadingTextTest, AFadingSpriteWithoutFadesIsOpaqueWhateverItsColour)
{
    FadingSprite s;
    s.color = 0x20FFFFFF;
    s.life = 1.0;
    EXPECT_EQ(alphas(s, 0.3, 4), (std::vector<int>{255, 255, 255, 255}));
    // The fourth tick takes the age to 1.2, past the life of 1.0, yet only the fifth sets bDead.
    EXPECT_NEAR(s.age, 1.2, 1e-9);
    EXPECT_FALSE(s.bDead);
    s.tick(0.0, 0.3);
    EXPECT_TRUE(s.bDead);
}

TEST_F(FadingTextTest, AWaitingSpriteDrawsNothingWhileItsChildrenTick)
{
    FadingSprite s;
    auto* probe = new Probe();
    s.addChild(probe);
    s.delay = 0.5;
    s.tick(0.0, 0.25);
    s.render();
    EXPECT_EQ(probe->ticks, 1);
    EXPECT_EQ(probe->renders, 0);
    // During the delay the child ticks but is not rendered; the second tick brings the waited time
    // to exactly 0.5, which is enough for rendering.
    s.tick(0.0, 0.25);
    s.render();
    EXPECT_EQ(probe->ticks, 2);
    EXPECT_EQ(probe->renders, 1);
}
