// The font cache: strips per texture, recycling after the time to live,
// chains of long texts, copies of system-font coverage, the map by text and
// the purge when the device goes away; and the system font drawn through it.
#include "engine/core/ChildIterator.h"
#include "engine/present/FontCache.h"
#include "engine/present/FontCacheEntry.h"
#include "engine/present/FontGDI.h"
#include "engine/present/MemoryImageFile.h"
#include "engine/present/Renderable.h"
#include "present/FontFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FontCacheTest : public FontFixture {
protected:
    void SetUp() override
    {
        FontFixture::SetUp();
        startWindowed(800);
        graphics->bEnableFontCache = true;
    }
    // "a" to "z" of w x h pixels, spacing 1, with a cache.
    FontQuad& cachedFont(int w, int h)
    {
        FontQuad& f = makeFont(L"hud");
        f.addSourceTexture(&makeUniformPage(26, w, h), 'a');
        f.createCache();
        return f;
    }
    static std::vector<std::wstring> textureNames(FontCache& cache)
    {
        std::vector<std::wstring> names;
        for (ChildIterator it(&cache.textureList); !it.done; it.step())
            names.push_back(static_cast<Texture*>(it.current)->name);
        return names;
    }
    static std::vector<float> chainWidths(FontCacheEntry* e)
    {
        std::vector<float> widths;
        for (; e; e = e->pNext)
            widths.push_back(e->pQuad->skinWidth);
        return widths;
    }
    // A distinct text of four letters for each n below 26 x 26.
    static std::wstring nth(int n)
    {
        return {L'a', L'b', static_cast<wchar_t>(L'a' + n / 26), static_cast<wchar_t>(L'a' + n % 26)};
    }
};

} // namespace

TEST_F(FontCacheTest, SeventeenthTextOfAFrameOpensASecondTexture)
{
    FontQuad& f = cachedFont(4, 15); // strips of 16 pixels: 16 per texture
    for (int i = 0; i < 17; ++i)
        f.drawTextAt(0, 0, 0, 0xFFFFFFFF, 0, nth(i));
    EXPECT_EQ(textureNames(*f.pCache), (std::vector<std::wstring>{L"FontCacheTexhud15px[0]", L"FontCacheTexhud15px[1]"}));
    FontCacheEntry* last = f.pCache->findText(nth(16));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->cacheBounds, (IntRect{0, 0, 16, 256}));
    EXPECT_EQ(f.pCache->findText(nth(15))->cacheBounds, (IntRect{0, 240, 256, 256}));
}

TEST_F(FontCacheTest, EntriesAreRecycledAfterTheirTimeToLive)
{
    FontQuad& f = cachedFont(4, 15);
    ASSERT_EQ(f.pCache->ttlFrames, 2);
    EXPECT_EQ(config.getInt(L"FontCache", L"cacheTTLframes"), 2); // written when missing
    // Fill the first texture in frame 10; "keep" is drawn in every frame.
    engine.frameNumber = 10;
    for (int i = 0; i < 15; ++i)
        f.drawTextAt(0, 0, 0, 0xFFFFFFFF, 0, nth(i));
    f.drawTextAt(0, 0, 0, 0xFFFFFFFF, 0, L"keep");
    FontCacheEntry* old = f.pCache->findText(nth(0));

    // One frame later nothing is free yet: a new text opens a texture.
    engine.frameNumber = 11;
    f.drawTextAt(0, 0, 0, 0xFFFFFFFF, 0, L"keep");
    f.drawTextAt(0, 0, 0, 0xFFFFFFFF, 0, L"next");
    EXPECT_EQ(f.pCache->numTextures(), 2);

    // Two frames later the oldest undrawn strip takes the new text.
    engine.frameNumber = 12;
    f.drawTextAt(0, 0, 0, 0xFFFFFFFF, 0, L"keep");
    f.drawTextAt(0, 0, 0, 0xFFFFFFFF, 0, L"late");
    EXPECT_EQ(f.pCache->findText(L"late"), old);
    EXPECT_EQ(f.pCache->findText(nth(0)), nullptr);
    EXPECT_NE(f.pCache->findText(L"keep"), nullptr);
    EXPECT_EQ(f.pCache->numTextures(), 2);
}

TEST_F(FontCacheTest, ATimeToLiveBelowOneFrameIsRaisedToOne)
{
    config.setInt(L"FontCache", L"cacheTTLframes", 0);
    FontCache cache(16, false, L"x");
    EXPECT_EQ(cache.ttlFrames, 1);
    // The chain of a long text is never recycled into itself.
    FontQuad& f = makeFont();
    f.addSourceTexture(&makeUniformPage(26, 10, 15), 'a');
    FontCacheEntry* e = cache.addFromFontQuad(f, std::wstring(60, L'a'));
    EXPECT_EQ(chainWidths(e).size(), 3u);
}

TEST_F(FontCacheTest, ALongBitmapTextIsAChainAndIsDrawnStripByStrip)
{
    FontQuad& f = cachedFont(9, 12);       // advance 10 per letter
    const std::wstring text(60, L'a');     // 600 pixels
    f.drawTextAt(0, 0, 0, 0xFFFFFFFF, 0, text);
    FontCacheEntry* e = f.pCache->findText(text);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(chainWidths(e), (std::vector<float>{250, 250, 100}));
    EXPECT_EQ(e->pNext->bPrimaryLine, 0);
    const auto d = draws();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(topLeft(*d[0]).x, 0.0f);
    EXPECT_EQ(topLeft(*d[1]).x, 250.0f);
    EXPECT_EQ(topLeft(*d[2]).x, 500.0f);
}

TEST_F(FontCacheTest, GlyphPixelsAreCopiedIntoTheStripFromOnePixelIn)
{
    FontQuad& f = cachedFont(4, 8);
    f.drawTextAt(0, 0, 0, 0xFFFFFFFF, 0, L"abcd");
    FontCacheEntry* e = f.pCache->findText(L"abcd");
    ASSERT_NE(e, nullptr);
    const MemoryImageFile& strip = *e->pQuad->texture->getSavedSourceData();
    EXPECT_EQ(strip.pixel(0, 0), 0x00000000u);     // cleared, never written
    EXPECT_EQ(strip.pixel(1, 0), 0xFF000001u);     // "a" is frame 0 of its page
    EXPECT_EQ(strip.pixel(5, 7), 0x00000000u);     // the spacing column
    EXPECT_EQ(strip.pixel(6, 7), 0xFF000002u);     // "b"
    EXPECT_EQ(e->pQuad->pixelRect, (IntRect{1, 0, 8, 21}));
    // The strip reached the device texture too.
    const std::vector<uint32_t>* uploaded = device.texturePixels(e->pQuad->texture->dxTexture);
    ASSERT_NE(uploaded, nullptr);
    EXPECT_EQ((*uploaded)[6], 0xFF000002u);
}

TEST_F(FontCacheTest, ASystemFontTextIsCopiedAsCoverageInStripsOf254Columns)
{
    FontGDI font(26, {1, 1, 1}, L"Arial"); // advance 13: 46 characters and a pixel each side are 600
    font.drawTextAt(0, 0, 0, 0xFFFFFFFF, 0, std::wstring(46, L'x'));
    FontCacheEntry* e = font.pCache->findText(std::wstring(46, L'x'));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(chainWidths(e), (std::vector<float>{254, 254, 92}));
    EXPECT_EQ(e->pQuad->skinHeight, 26.0f);
    const MemoryImageFile& strip = *e->pQuad->texture->getSavedSourceData();
    // Column 1 of the strip is column 0 of the rendering (empty), column 2
    // the first ink; the colour stays the clear colour (white).
    EXPECT_EQ(strip.pixel(1, 5), 0x00FFFFFFu);
    EXPECT_EQ(strip.pixel(2, 5), 0xFFFFFFFFu);
    EXPECT_EQ(strip.pixel(2, 0), 0x00FFFFFFu);
    // The second strip starts one column early: its neighbour for filtering.
    const FontCacheEntry* second = e->pNext;
    EXPECT_EQ(second->pQuad->pixelRect.left, second->cacheBounds.left + 1);
}

TEST_F(FontCacheTest, ASystemFontTextIsRenderedOnceWhileItIsDrawn)
{
    FontGDI font(12, {1, 1, 1}, L"Arial");
    for (int frame = 1; frame <= 5; ++frame) {
        engine.frameNumber = frame;
        font.drawTextAt(0, 0, 0, 0xFFFFFFFF, 0, L"score");
    }
    EXPECT_EQ(systemFonts->renders, 1);
    // Left undrawn past the time to live, it is recycled and rendered again.
    engine.frameNumber = 8;
    font.drawTextAt(0, 0, 0, 0xFFFFFFFF, 0, L"other");
    font.drawTextAt(0, 0, 0, 0xFFFFFFFF, 0, L"score");
    EXPECT_EQ(systemFonts->renders, 3);
    // The device going away drops the whole cache; it refills on use.
    font.pCache->onOVXmodeChange(MODE_PAUSED, MODE_FROZEN);
    font.drawTextAt(0, 0, 0, 0xFFFFFFFF, 0, L"score");
    EXPECT_EQ(systemFonts->renders, 4);
    EXPECT_EQ(font.pCache->numTextures(), 1);
}

TEST_F(FontCacheTest, SystemFontMetricsAndOverhangs)
{
    FontGDI font(12, {1, 1, 1}, L"Arial");
    EXPECT_EQ(font.fontHeightRaw, 12);
    EXPECT_EQ(font.fontBaselineRaw, 9);
    EXPECT_EQ(font.fontUppercaseLineRaw, 2);
    EXPECT_EQ(font.fontLowercaseLineRaw, 4);
    EXPECT_EQ(font.pCache->name, L"Arial12px");
    EXPECT_EQ(font.pCache->lineHeight, 13);
    EXPECT_EQ(font.pCache->bClearWhite, 1);
    EXPECT_TRUE(logged(L"FontGDI::FontGDI(): Creating GDI font (height=12 pixels, raw=12)."));

    struct Case {
        std::wstring text;
        int width, left, right;
    };
    // Six pixels per character, one more each side, and the ink of a "j"
    // before the line or an "f" after it.
    const Case cases[] = {{L"", 0, 0, 0}, {L"ab", 14, 1, 1}, {L"jab", 22, 3, 1}, {L"off", 22, 1, 3}};
    for (const Case& c : cases) {
        int left = 0, right = 0;
        const RawTextSize s = font.measureRaw(c.text, &left, &right);
        EXPECT_EQ(s.width, c.width) << wideToUtf8(c.text);
        EXPECT_EQ(s.height, 12);
        if (!c.text.empty()) {
            EXPECT_EQ(left, c.left) << wideToUtf8(c.text);
            EXPECT_EQ(right, c.right) << wideToUtf8(c.text);
        }
    }
    // The overhanging "j" is rendered shifted right, so no ink is cut.
    font.drawTextAt(0, 0, 0, 0xFFFFFFFF, 0, L"jab");
    const MemoryImageFile& strip = *font.pCache->findText(L"jab")->pQuad->texture->getSavedSourceData();
    EXPECT_EQ(strip.pixel(1, 5) >> 24, 0u);
    EXPECT_EQ(strip.pixel(2, 5) >> 24, 255u);
}

TEST_F(FontCacheTest, SystemFontTextIsAlignedAndScaled)
{
    FontGDI font(12, {0.5f, 1, 1}, L"Arial"); // 12 raw pixels high, half as wide
    font.drawTextAt(100, 50, 0, 0xFF00FF00, 0x4 | 0x20, L"abcd"); // 26 raw pixels wide
    const auto d = draws();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(topLeft(*d[0]).x, 100 - 6.0f); // trunc(-13 x 0.5)
    EXPECT_EQ(topLeft(*d[0]).y, 62.0f);
    EXPECT_EQ(d[0]->state.textureFactor, 0xFF00FF00u);
}

TEST_F(FontCacheTest, WithoutSystemFontsTextsDrawNothing)
{
    platform::installSystemFonts(nullptr);
    systemFonts = nullptr;
    FontGDI font(12, {1, 1, 1}, L"Arial");
    font.drawTextAt(0, 0, 0, 0xFFFFFFFF, 0, L"hello");
    EXPECT_TRUE(draws().empty());
    EXPECT_EQ(font.pCache->numTextures(), 0);
}
