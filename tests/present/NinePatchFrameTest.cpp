// Nine-patch frames: the vertex grid, the inner texture rectangle and the
// bands drawn; and the multi-line texts built of fading texts.
#include "engine/core/ChildIterator.h"
#include "engine/present/FadingText.h"
#include "engine/present/MultiLineText.h"
#include "engine/present/NinePatchFrame.h"
#include "engine/present/Renderable.h"
#include "present/FontFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Fixture for the frame tests: it opens an 800-wide window, builds a texture page holding two 64 x
// 64 skins and keeps the second one as the source for each frame the tests build.
class NinePatchFrameTest : public FontFixture {
protected:
    void SetUp() override
    {
        FontFixture::SetUp();
        startWindowed(800);
        // A 64 x 64 frame at (64, 0) of a 256 x 64 sheet.
        Texture& sheet = makePage({{64, 64}, {64, 64}});
        // The cast assumes the page's skins are Quads; source points into the page and is not
        // owned by the fixture.
        source = static_cast<Quad*>(sheet.skins[1]);
    }
    // Each band is a strip of 8 vertices whose even indices lie on its upper edge, so indices
    // band*8+0, +2, +4 and +6 give the band's four column edges from left to right.
    static std::vector<float> xs(const NinePatchFrame& f, int band)
    {
        std::vector<float> out;
        for (int i = 0; i < 8; i += 2)
            out.push_back(f.vertexBuffer.vertexArray[static_cast<size_t>(band * 8 + i)].x);
        return out;
    }
    // The upper and lower edge of a band.
    static std::vector<float> ys(const NinePatchFrame& f, int band)
    {
        // The strip alternates upper and lower vertices, so vertices 0 and 1 of a band sit on its
        // two edges.
        return {f.vertexBuffer.vertexArray[static_cast<size_t>(band * 8)].y,
                f.vertexBuffer.vertexArray[static_cast<size_t>(band * 8 + 1)].y};
    }
    // Set by SetUp before each test body runs.
    Quad* source = nullptr;
};

} // namespace

TEST_F(NinePatchFrameTest, BordersKeepTheirSizeWhileTheMiddleStretches)
{
    NinePatchFrame frame(source);
    // Horizontal insets of 25 and vertical ones of 20, as the texture coordinates below show: 64 +
    // 25 = 89 and 128 - 25 = 103 across, 20 and 64 - 20 = 44 down.
    frame.setInsets(25, 20, 20, 25);
    // The frame is centred on the origin with y up: 300 wide puts the outer edges at ±150 and the
    // 25-wide borders leave the middle at -125..125; 40 high gives ±20, which the two 20-high
    // border rows fill.
    frame.setSize(300, 40);
    // Three bands of 8 vertices each.
    EXPECT_EQ(frame.vertexBuffer.vertices, 24);
    for (int band = 0; band < 3; ++band)
        EXPECT_EQ(xs(frame, band), (std::vector<float>{-150, -125, 125, 150})) << band;
    EXPECT_EQ(ys(frame, 0), (std::vector<float>{20, 0}));
    EXPECT_EQ(ys(frame, 1), (std::vector<float>{0, 0})); // the middle row is 0 high
    EXPECT_EQ(ys(frame, 2), (std::vector<float>{0, -20}));

    // Texture coordinates: the source's edges and the insets' inner edges.
    const Vertex* v = frame.vertexBuffer.vertexArray.data();
    // u is the source pixel x over the sheet's 256-pixel width; the source starts at x = 64.
    EXPECT_FLOAT_EQ(v[0].u, 64.0f / 256);
    EXPECT_FLOAT_EQ(v[2].u, 89.0f / 256);
    EXPECT_FLOAT_EQ(v[4].u, 103.0f / 256);
    EXPECT_FLOAT_EQ(v[6].u, 128.0f / 256);
    EXPECT_FLOAT_EQ(v[0].v, 0.0f);
    // The device texture is 256 high.
    EXPECT_FLOAT_EQ(v[1].v, 20.0f / 256);
    // v[9] is the lower vertex of the middle band and v[17] that of the bottom band.
    EXPECT_FLOAT_EQ(v[9].v, 44.0f / 256);
    EXPECT_FLOAT_EQ(v[17].v, 64.0f / 256);

    Renderable node;
    node.color = 0xFF336699;
    // The frame goes into the first of the node's five slots; the node's colour reaches each draw
    // as the texture factor.
    node.set(&frame, nullptr, nullptr, nullptr, nullptr);
    node.render();
    const auto d = draws();
    ASSERT_EQ(d.size(), 3u); // all three bands, even the empty middle one
    for (size_t i = 0; i < 3; ++i) {
        // Each band is drawn on its own as an 8-vertex strip starting at its own offset.
        EXPECT_EQ(d[i]->first, static_cast<int>(i * 8));
        EXPECT_EQ(d[i]->count, 8);
        EXPECT_EQ(d[i]->primitive, platform::PrimitiveType::TRIANGLE_STRIP);
        EXPECT_EQ(d[i]->state.textureFactor, 0xFF336699u);
    }
}

TEST_F(NinePatchFrameTest, WithoutTopAndBottomInsetsOnlyTheMiddleBandCoversTheHeight)
{
    NinePatchFrame frame(source);
    // Zero vertical insets leave the top and bottom bands 0 high.
    frame.setInsets(10, 0, 0, 10);
    frame.setSize(100, 30);
    EXPECT_EQ(ys(frame, 1), (std::vector<float>{15, -15}));
    Renderable node;
    node.set(&frame, nullptr, nullptr, nullptr, nullptr);
    node.render();
    const auto d = draws();
    // Unlike the zero-high middle band before, the zero-inset top and bottom bands are not drawn:
    // one draw of vertices 8 to 15.
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]->first, 8);
    EXPECT_EQ(d[0]->count, 8);
}

TEST_F(NinePatchFrameTest, AHeightOfZeroKeepsTheSourcesHeight)
{
    NinePatchFrame frame(source);
    frame.setInsets(5, 5, 5, 5); // sized as the source: 64 x 64
    EXPECT_EQ(frame.skinWidth, 64.0f);
    EXPECT_EQ(frame.skinHeight, 64.0f);
    // A zero height keeps the 64 that setInsets gave, while the width takes the new 200.
    frame.setSize(200, 0);
    EXPECT_EQ(frame.skinWidth, 200.0f);
    EXPECT_EQ(frame.skinHeight, 64.0f);
}

namespace {

// Fixture with a font whose glyphs start at 'a'; the letters these tests use advance the pen by 5
// units each, as "ab" spanning 10 and "abcd" 20 show.
class MultiLineTextTest : public FontFixture {
protected:
    void SetUp() override
    {
        FontFixture::SetUp();
        font = &makeFont();
        font->addSourceTexture(&makeUniformPage(26, 4, 16), 'a');
    }
    // Collects the block's children in the order ChildIterator walks them, cast to FadingText; the
    // tests index them in the order the runs and lines appear in the text.
    static std::vector<FadingText*> texts(MultiLineText& m)
    {
        std::vector<FadingText*> out;
        for (ChildIterator it(&m); !it.done; it.step())
            out.push_back(static_cast<FadingText*>(it.current));
        return out;
    }
    FontQuad* font = nullptr;
};

} // namespace

TEST_F(MultiLineTextTest, EachColouredRunBecomesATimedTextSideBySide)
{
    // In the text, \x1E followed by a braced colour starts a new run in that colour and '|' starts
    // a new line, giving the runs "ab", "cd" and, on the next line, "e".
    FadingText prototype({100, 200, 0}, L"ab\x1E{ff0000}cd|e", font, 0xFF00FF00);
    prototype.textFlags = 0;
    prototype.delay = 1.0;
    prototype.life = 3.0;
    prototype.fadeIn = 0.5;
    prototype.fadeOut = 0.25;
    prototype.bShadow = 0;
    // Width 20 is the widest line, "ab" plus "cd"; the second line sits 20 below the first, the
    // step the last argument gives.
    MultiLineText block(prototype, 1000, 20);
    EXPECT_EQ(block.width, 20.0f);
    EXPECT_EQ(block.height, 36.0f);
    const auto t = texts(block);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0]->text, L"ab");
    EXPECT_EQ(t[0]->color, 0xFF00FF00u); // the prototype's own colour
    EXPECT_EQ(t[1]->text, L"cd");
    EXPECT_EQ(t[1]->color, 0xFFFF0000u);
    EXPECT_EQ(t[1]->position.x, 110.0f); // after the first run's width
    EXPECT_EQ(t[1]->position.y, 200.0f);
    EXPECT_EQ(t[2]->text, L"e");
    EXPECT_EQ(t[2]->color, 0xFFFF0000u); // the red run goes on
    EXPECT_EQ(t[2]->position.x, 100.0f);
    EXPECT_EQ(t[2]->position.y, 180.0f);
    // Timing, shadow and font are copied into each text, while textFlags becomes 3 whatever the
    // prototype's 0.
    for (FadingText* f : t) {
        EXPECT_EQ(f->textFlags, 3);
        EXPECT_EQ(f->delay, 1.0);
        EXPECT_EQ(f->life, 3.0);
        EXPECT_EQ(f->fadeIn, 0.5);
        EXPECT_EQ(f->fadeOut, 0.25);
        EXPECT_EQ(f->bShadow, 0);
        EXPECT_EQ(f->font, font);
    }
}

TEST_F(MultiLineTextTest, AlignmentPlacesTheBlockAndCentresEveryLine)
{
    FadingText prototype({0, 0, 0}, L"abcd|ab", font, 0xFFFFFFFF);
    prototype.textFlags = 0x4 | 0x20;
    MultiLineText block(prototype, 1000, -1);
    const auto t = texts(block);
    ASSERT_EQ(t.size(), 2u);
    // "abcd" is 20 wide, so centred on 0 it starts at -10; "ab" is 10 wide and starts at -5. With
    // a last argument of -1 the lines are 16 apart and the two-line block is 32 high.
    EXPECT_EQ(t[0]->position.x, -10.0f);
    EXPECT_EQ(t[0]->position.y, 32.0f); // raised by the block's height
    EXPECT_EQ(t[1]->position.x, -5.0f);
    EXPECT_EQ(t[1]->position.y, 16.0f);
}

TEST_F(MultiLineTextTest, ABlockRemovesItselfOnlyWhenItsTextsDo)
{
    for (uint8_t bRemove : {uint8_t{0}, uint8_t{1}}) {
        FadingText prototype({0, 0, 0}, L"ab cd", font, 0xFFFFFFFF);
        prototype.life = 0.5;
        prototype.bRemoveWhenDone = bRemove;
        MultiLineText block(prototype, 1000, -1);
        EXPECT_EQ(block.bAutoRemove, bRemove);
        // Four ticks of 0.25 reach 1.0, past the life of 0.5.
        for (int i = 0; i < 4; ++i)
            block.tick(0.0, 0.25);
        // Only with bRemoveWhenDone does the block die and drop its expired texts; otherwise it
        // keeps them.
        EXPECT_EQ(block.bDead, bRemove != 0);
        EXPECT_EQ(texts(block).empty(), bRemove != 0);
    }
}
