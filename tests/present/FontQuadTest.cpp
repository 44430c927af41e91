// The bitmap font: pages mapped through the code page, metrics, measuring,
// alignment, composite accents, the cache and direct paths, the system-font
// flag, and the failures of font data.
#include "engine/core/FileData.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/FontCache.h"
#include "engine/present/FontGDI.h"
#include "engine/present/Renderable.h"
#include "present/FontFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The texts with a code page of the test's choice in the English row.
struct CodePageLanguage : Language {
    // Each amend overwrites the code page entry in row 0, the row useLanguage then makes current.
    static void korean(Table& t) { t[0][LANGUAGECODEPAGE] = L"Korean"; }
    static void turkish(Table& t) { t[0][LANGUAGECODEPAGE] = L"1254"; }
    explicit CodePageLanguage(Amend amend) : Language(amend) {}
};

class FontQuadTest : public FontFixture {
protected:
    void SetUp() override
    {
        FontFixture::SetUp();
        startWindowed(800);
        graphics->bEnableFontCache = false;
    }
    // Takes ownership: the old language is deleted here and the new one by FontFixture::TearDown.
    // Pages read the code page when they are added, so call this before addSourceTexture.
    void useLanguage(Language* language)
    {
        delete engine.pLanguage;
        engine.pLanguage = language;
        language->setCurrentLanguage(0);
    }
    // A font with "a" to "z" of `w` x `h` pixels and spacing 1.
    FontQuad& lettersFont(int w, int h)
    {
        FontQuad& f = makeFont();
        f.addSourceTexture(&makeUniformPage(26, w, h), 'a');
        return f;
    }
};

} // namespace

TEST_F(FontQuadTest, PagesSetTheHeightAndTheBaseline)
{
    FontQuad& f = makeFont();
    f.addSourceTexture(&makePage({{4, 7}, {4, 8}}), 'a');
    EXPECT_EQ(f.fontHeightRaw, 8);
    EXPECT_EQ(f.fontBaselineRaw, 7); // "a" while there is no "A"
    // The height is the tallest frame so far, 12 of "B"; the baseline moves from the 7 of "a" to
    // the 10 of "A" once "A" exists.
    f.addSourceTexture(&makePage({{6, 10}, {5, 12}}), 'A');
    EXPECT_EQ(f.fontHeightRaw, 12);
    EXPECT_EQ(f.fontBaselineRaw, 10);
    EXPECT_EQ(f.nextSymbolToLoad, 'C');
    // Mapped glyphs hang from their top left corner.
    const Quad* a = f.findGlyph(L'A').pBaseQuad;
    ASSERT_NE(a, nullptr);
    // The origin is minus half the width and plus half the height: a 6 x 10 frame gives (-3, 5).
    EXPECT_FLOAT_EQ(a->origin.x, -3.0f);
    EXPECT_FLOAT_EQ(a->origin.y, 5.0f);
}

TEST_F(FontQuadTest, PagesFollowTheCodePageOfTheLanguage)
{
    struct Case {
        int language;
        int symbol;
        wchar_t codePoint;
    };
    // Each one-frame page is loaded at byte `symbol`, and the glyph must then be found under the
    // code point that the language's code page gives that byte; the language is set before
    // makeFont, so each case builds its own font.
    const Case cases[] = {{0, 0xC9, L'\x00C9'}, {5, 0xC0, L'\x0410'}, {6, 0xE0, L'\x05D0'}, {7, 0xC1, L'\x0391'},
                          {10, 0xA5, L'\x0104'}};
    for (const Case& c : cases) {
        setLanguage(c.language);
        FontQuad& f = makeFont();
        f.addSourceTexture(&makeUniformPage(1, 5, 8), c.symbol);
        EXPECT_NE(f.findGlyph(c.codePoint).pBaseQuad, nullptr) << c.language;
    }
}

TEST_F(FontQuadTest, ASpaceLeftUnmappedAdvancesBySpaceWidthOnly)
{
    FontQuad& f = makeFullFont(5, 8);
    EXPECT_EQ(f.findGlyph(L' ').pBaseQuad, nullptr);
    EXPECT_EQ(f.findGlyph(L' ').spacing, 0);
    EXPECT_EQ(f.measureRun(L" ", true, nullptr, 0).width, f.spaceWidth);
    // "!" counts its 5 pixels and, with bLastSpacing true, the spacing of 1.
    EXPECT_EQ(f.measureRun(L"!", true, nullptr, 0).width, 6);
    // A character no page holds draws nothing and advances by spaceWidth.
    EXPECT_EQ(f.measureRun(L"\x4E00", true, nullptr, 0).width, f.spaceWidth);
    EXPECT_EQ(f.measureRun(L"\x1F600", true, nullptr, 0).width, f.spaceWidth);
}

TEST_F(FontQuadTest, MeasuringRuns)
{
    struct Case {
        const char* what;
        int charSpacing;
        std::wstring text;
        bool bLastSpacing;
        int maxWidth; // -1: none
        int width;
        int fitted; // maxWidth out
    };
    // Worked on 4-pixel glyphs: "ab" is 4 + 1 + 4 = 9, or 10 with the last spacing, and 4 - 1 + 4
    // = 7 with a spacing of -1; each "a" with its spacing takes 5, so 10 pixels hold two. Empty
    // text still reports the height of 8.
    const Case cases[] = {
        {"spacing between glyphs only", 1, L"ab", false, -1, 9, -1},
        {"last spacing included", 1, L"ab", true, -1, 10, -1},
        {"glyphs overlap by one pixel", -1, L"ab", false, -1, 7, -1},
        {"ten pixels hold two glyphs", 1, L"aaaa", true, 10, 10, 2},
        {"everything fits", 1, L"aa", true, 50, 10, 2},
        {"empty", 1, L"", true, 10, 0, 0},
    };
    for (const Case& c : cases) {
        // Clearing the fixture's vectors drops the previous case's font and page, so each case
        // measures a fresh font.
        pages.clear();
        fonts.clear();
        FontQuad& f = makeFont();
        f.charSpacing = c.charSpacing;
        f.addSourceTexture(&makeUniformPage(26, 4, 8), 'a');
        int maxWidth = c.maxWidth;
        // maxWidth is both input and output: a limit in pixels going in, and the number of
        // characters that fit coming back; a null pointer means no limit.
        const RawTextSize s = f.measureRun(c.text, c.bLastSpacing, c.maxWidth >= 0 ? &maxWidth : nullptr, 0);
        EXPECT_EQ(s.width, c.width) << c.what;
        EXPECT_EQ(s.height, 8) << c.what;
        if (c.fitted >= 0) {
            EXPECT_EQ(maxWidth, c.fitted) << c.what;
        }
    }
}

TEST_F(FontQuadTest, MarkupTakesNoSpaceWhenMeasured)
{
    FontQuad& f = lettersFont(4, 8);
    // Four letters of 4 pixels, each followed by a spacing of 1 (the last one included), make 4 x
    // 5 = 20; the colour token adds nothing.
    EXPECT_EQ(f.measureTextWithMarkup(L"ab\x1E{ff0000}cd").width, 20.0f);
    EXPECT_EQ(f.measureTextWithMarkup(L"\x1E{000001}").width, 0.0f);
    // Not a colour token: the marker is a character without a glyph.
    // a, b, the marker, "{", f, f, 0, 0: the letters have glyphs, the rest advance by spaceWidth.
    EXPECT_EQ(f.measureTextWithMarkup(L"ab\x1E{ff00").width, 5.0f + 5 + 4 + 4 + 5 + 5 + 4 + 4);
}

TEST_F(FontQuadTest, FlagsAlignTheTextOnItsWidthAndTheFontLines)
{
    struct Case {
        int flags;
        float x, y;
    };
    // "ab" is 9 pixels wide without its last spacing; the font is 10 high.
    const Case cases[] = {{0, 0, 0},    {0x4, -4, 0},  {0x8, -9, 0},  {0xC, -13, 0},
                          {0x10, 0, 5}, {0x20, 0, 10}, {0x40, 0, 6},  {0x80, 0, 10}};
    // Worked on the 9 pixels of "ab": 0x4 shifts x by half of 9 truncated, -4; 0x8 shifts it by
    // -9; 0xC applies both, -13. Flag 0x10 moves y by half the height of 10.
    FontQuad& f = lettersFont(4, 10);
    // The expected y of 6 for flag 0x40 holds with this uppercase line of 3.
    f.fontUppercaseLineRaw = 3;
    for (const Case& c : cases) {
        device.calls.clear();
        f.drawTextAt(100, 50, 0, 0xFFFFFFFF, c.flags, L"ab");
        const auto d = draws();
        ASSERT_EQ(d.size(), 2u) << c.flags;
        EXPECT_EQ(topLeft(*d[0]).x, 100 + c.x) << c.flags;
        EXPECT_EQ(topLeft(*d[0]).y, 50 + c.y) << c.flags;
        // The second pen sits 5 further on, 4 pixels and a spacing of 1, under every flag.
        EXPECT_EQ(topLeft(*d[1]).x, 105 + c.x) << c.flags;
    }
}

TEST_F(FontQuadTest, CompositeAccentSitsCentredOverItsBaseGlyph)
{
    FontQuad& f = makeFont();
    f.addSourceTexture(&makePage({{6, 10}}), 'E');
    f.addSourceTexture(&makePage({{4, 7}}), 'e');
    f.addSourceTexture(&makePage({{5, 7}}), 'a');
    f.addSourceTexture(&makePage({{2, 3}}), 0xB4); // the acute accent in code page 1252
    f.fontUppercaseLineRaw = 2;
    f.fontLowercaseLineRaw = 5;
    // AUTO_ACCENT_Y takes the accent's y from the uppercase line for É and from the lowercase line
    // for é; the 0 given for è is kept as it is.
    f.setCompositeChar(0xC9, 'E', 0xB4, FontQuad::AUTO_ACCENT_Y);
    f.setCompositeChar(0xE9, 'e', 0xB4, FontQuad::AUTO_ACCENT_Y);
    f.setCompositeChar(0xE8, 'e', 0xB4, 0);
    f.setCompositeChar(0xE1, 'a', 0xB4, 0);
    // An odd difference of widths rounds to the right: (5 + 1 - 2) / 2.
    EXPECT_EQ(f.findGlyph(L'\x00E1').accentX, 2);

    const FontQuad::Glyph& upper = f.findGlyph(L'\x00C9');
    EXPECT_EQ(upper.pBaseQuad, f.findGlyph(L'E').pBaseQuad);
    EXPECT_EQ(upper.pAccentQuad, f.findGlyph(L'\x00B4').pBaseQuad);
    EXPECT_EQ(upper.accentX, 2); // (6 + 1 - 2) / 2
    EXPECT_EQ(upper.accentY, 2); // 3 - 2 + 1
    EXPECT_EQ(f.findGlyph(L'\x00E9').accentX, 1);
    EXPECT_EQ(f.findGlyph(L'\x00E9').accentY, -1); // 3 - 5 + 1
    EXPECT_EQ(f.findGlyph(L'\x00E8').accentY, 0);
    // A composite advances as its base does; the accent adds no width.
    EXPECT_EQ(f.measureRun(L"\x00C9", true, nullptr, 0).width, f.measureRun(L"E", true, nullptr, 0).width);

    // The accent is drawn first, then the letter; both hang from the pen.
    f.drawTextAt(100, 50, 0, 0xFFFFFFFF, 0, L"E\x00C9");
    const auto d = draws();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(drawnWidth(*d[0]), 2.0f);
    // The accent belongs to the second character, yet it is drawn even before the plain "E" at
    // 100. Its x is the pen of É, 100 + 6 + 1, plus an accentX of 2.
    EXPECT_EQ(topLeft(*d[0]).x, 100 + 7 + 2);
    EXPECT_EQ(topLeft(*d[0]).y, 50 + 2);
    EXPECT_EQ(topLeft(*d[1]).x, 100);
    EXPECT_EQ(topLeft(*d[2]).x, 107);
    EXPECT_EQ(drawnWidth(*d[2]), 6.0f);
}

TEST_F(FontQuadTest, FullPagesComposeTheLettersOfTheirCodePage)
{
    FontQuad& english = makeFullFont(5, 9);
    english.setupCompositeChars();
    // The full page has a frame at every byte, yet setupCompositeChars still rebuilds É and ç as a
    // base plus an accent.
    EXPECT_NE(english.findGlyph(L'\x00C9').pAccentQuad, nullptr);
    EXPECT_EQ(english.findGlyph(L'\x00E7').pAccentQuad, english.findGlyph(L'\x00B8').pBaseQuad);
    EXPECT_EQ(english.findGlyph(L'\x00E7').accentY, 0);
    EXPECT_EQ(english.findGlyph(L'\x00EF').pBaseQuad, english.findGlyph(L'\x007F').pBaseQuad);

    setLanguage(10); // Polish: code page 1250, no composite letters
    FontQuad& polish = makeFullFont(5, 9);
    polish.setupCompositeChars();
    EXPECT_EQ(polish.findGlyph(L'\x0104').pAccentQuad, nullptr);
}

TEST_F(FontQuadTest, AMissingGlyphOfACompositeIsAResourceErrorNamingTheFont)
{
    FontQuad& f = makeFont(L"menuFont");
    f.addSourceTexture(&makePage({{6, 10}}), 'E');
    f.addSourceTexture(&makePage({{2, 3}}), 0xB4);
    // expectFatal returns the fatal message. No frame was added at 0xA8; in the second call the
    // accent exists, but no "A" does.
    const std::wstring noAccent = expectFatal([&] { f.setCompositeChar(0xC9, 'E', 0xA8, FontQuad::AUTO_ACCENT_Y); });
    EXPECT_NE(noAccent.find(L"Font menuFont has no accent glyph U+00A8 for U+00C9."), std::wstring::npos);
    const std::wstring noBase = expectFatal([&] { f.setCompositeChar(0xC1, 'A', 0xB4, FontQuad::AUTO_ACCENT_Y); });
    EXPECT_NE(noBase.find(L"Font menuFont has no glyph U+0041, the base of U+00C1."), std::wstring::npos);
}

TEST_F(FontQuadTest, CodePagesWithoutATableAreFatal)
{
    // With code page 1254 no table is found when the first page is added, and the fatal message
    // names the code page.
    useLanguage(new CodePageLanguage(CodePageLanguage::turkish));
    FontQuad& f = makeFont();
    Texture& page = makeUniformPage(1, 4, 4);
    EXPECT_NE(expectFatal([&] { f.addSourceTexture(&page, 0); }).find(L"No LUT for codepage '1254'."),
              std::wstring::npos);

    useLanguage(new CodePageLanguage(CodePageLanguage::korean));
    // For the Korean code page the font looks for a resource named Korean.codepointLUT; none is
    // registered yet, so the message names it.
    EXPECT_NE(expectFatal([&] { f.addSourceTexture(&page, 0); }).find(L"Korean.codepointLUT"), std::wstring::npos);
}

TEST_F(FontQuadTest, ALoadedCodePointTableMapsThePages)
{
    useLanguage(new CodePageLanguage(CodePageLanguage::korean));
    // Four bytes not read, the count, then one 32-bit entry per symbol.
    const std::string lut = std::string("LUT!") + std::string("\x03\0\0\0", 4) + std::string("\x00\xAC\0\0", 4) +
                            std::string("\x01\xAC\x01\0", 4) + std::string("\x41\0\0\0", 4);
    writeFileBytes(tmp.path() / "Korean.codepointLUT", lut);
    FileData table(0, tmp.wpath() + L"Korean.codepointLUT");
    // The table is registered under the exact name that the Korean code page makes the font look
    // up.
    engine.pResourceManager->addResource(&table, L"Korean.codepointLUT");
    FontQuad& f = makeFont();
    f.addSourceTexture(&makeUniformPage(3, 4, 4), 0);
    EXPECT_NE(f.findGlyph(L'\xAC00').pBaseQuad, nullptr);
    EXPECT_NE(f.findGlyph(L'\xAC01').pBaseQuad, nullptr); // the high 16 bits are dropped
    // The three frames from symbol 0 used all three entries, so CONTINUE starts at symbol 3, and 3
    // + 1 frames exceed the 3 entries the bound allows.
    EXPECT_NE(f.findGlyph(L'A').pBaseQuad, nullptr);
    // A fourth frame has no entry.
    EXPECT_NE(expectFatal([&] { f.addSourceTexture(&makeUniformPage(1, 4, 4), FontQuad::CONTINUE); })
                  .find(L"nextSymbolToLoad+_pTexture->skins.size()<=codepage2unicodeEntries"),
              std::wstring::npos);
}

TEST_F(FontQuadTest, ACodePointTableShorterThanItsCountIsRejected)
{
    useLanguage(new CodePageLanguage(CodePageLanguage::korean));
    // After the four skipped bytes, the count exceeds what the single four-byte entry that follows
    // can hold, so mapping a page through the table fails.
    writeFileBytes(tmp.path() / "Korean.codepointLUT", std::string("LUT!") + std::string("\xFF\xFF\0\0\x41\0\0\0", 8));
    FileData table(0, tmp.wpath() + L"Korean.codepointLUT");
    engine.pResourceManager->addResource(&table, L"Korean.codepointLUT");
    FontQuad& f = makeFont();
    EXPECT_NE(expectFatal([&] { f.addSourceTexture(&makeUniformPage(1, 4, 4), 0); })
                  .find(L"Code point table Korean.codepointLUT is damaged"),
              std::wstring::npos);
}

TEST_F(FontQuadTest, LongTextsComeFromTheCacheAndShortOnesGlyphByGlyph)
{
    struct Case {
        std::wstring text;
        int flags;
        bool bEnabled;
        size_t draws;
    };
    // The cache keeps "abcd" from the second case; the later cases draw it glyph by glyph without
    // removing it, which the findText check after the loop needs.
    const Case cases[] = {
        {L"abc", 0, true, 3},        // too short for the cache
        {L"abcd", 0, true, 1},       // one strip
        {L"abcd", 0x100, true, 4},   // never from the cache
        {L"abcd", 0, false, 4},      // the device's switch is off
    };
    FontQuad& f = lettersFont(4, 8);
    f.createCache();
    for (const Case& c : cases) {
        graphics->bEnableFontCache = c.bEnabled;
        device.calls.clear();
        f.drawTextAt(0, 0, 0, 0xFFFFFFFF, c.flags, c.text);
        EXPECT_EQ(draws().size(), c.draws) << wideToUtf8(c.text) << " " << c.flags;
    }
    EXPECT_NE(f.pCache->findText(L"abcd"), nullptr);
    // The cache is named from the font name and its 8-pixel height, and its line height is one
    // more than that height.
    EXPECT_EQ(f.pCache->name, L"test8px");
    EXPECT_EQ(f.pCache->lineHeight, 9);
}

TEST_F(FontQuadTest, WithoutACacheLongTextsAreDrawnGlyphByGlyph)
{
    // createCache is never called, so the enabled switch alone does not send text through a cache.
    FontQuad& f = lettersFont(4, 8);
    graphics->bEnableFontCache = true;
    f.drawTextAt(0, 0, 0, 0xFFFFFFFF, 0, L"abcdef");
    EXPECT_EQ(draws().size(), 6u);
}

TEST_F(FontQuadTest, ShadowsAreDrawnFirstInHighDetailOnly)
{
    FontQuad& f = lettersFont(4, 8);
    for (bool bHigh : {false, true}) {
        graphics->bHighDetail = bHigh;
        device.calls.clear();
        f.drawShadowedTextAt(10, 20, 0, 0xFFFF0000, {0, -4, 0}, 0x40000000, L"a");
        const auto d = draws();
        ASSERT_EQ(d.size(), bHigh ? 2u : 1u);
        if (bHigh) {
            EXPECT_EQ(d[0]->state.textureFactor, 0x40000000u);
            // The offset {0, -4, 0} puts the shadow 4 less in y than the text.
            EXPECT_EQ(topLeft(*d[0]).y + 4, topLeft(*d[1]).y);
        }
        EXPECT_EQ(d.back()->state.textureFactor, 0xFFFF0000u);
        // Centred and raised by the font height.
        EXPECT_EQ(topLeft(*d.back()).x, 10 - 2);
        // The 4-pixel "a" centred on 10 starts at 8; 20 plus the font height of 8 is 28.
        EXPECT_EQ(topLeft(*d.back()).y, 28);
    }
}

TEST_F(FontQuadTest, TheSystemFontFlagDrawsInACompressedImpactOfTheFontHeight)
{
    FontQuad& f = lettersFont(4, 20);
    f.drawTextAt(0, 0, 0, 0xFFFFFFFF, FontQuad::FLAG_SYSTEM_FONT, L"ab");
    // After a draw with the flag, the font holds a fallback system font of its own raw height, 20,
    // squeezed to 0.75 in x.
    FontGDI* impact = f.pGDIFallback;
    ASSERT_NE(impact, nullptr);
    EXPECT_EQ(impact->fontName, L"Impact");
    EXPECT_EQ(impact->fontHeightRaw, 20);
    EXPECT_FLOAT_EQ(impact->scale.x, 0.75f);
    const auto d = draws();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_FLOAT_EQ(d[0]->state.world[0], 0.75f);
    EXPECT_FLOAT_EQ(d[0]->state.world[5], 1.0f);
    // A starting value of -1 still comes back as 2, every character of "ab"; the width is two
    // characters of 10 raw pixels plus one pixel at each side, 22, times 0.75 = 16.5.
    int fitted = -1;
    const TextSize s = f.measureText(L"ab", true, &fitted, FontQuad::FLAG_SYSTEM_FONT);
    EXPECT_EQ(fitted, 2);
    EXPECT_FLOAT_EQ(s.width, (2 * 10 + 2) * 0.75f);
    EXPECT_FLOAT_EQ(s.height, 20.0f);
}

TEST_F(FontQuadTest, LoadSkinsTakesTheNumberedTexturesThenTheExtraOnes)
{
    // 0x41 frames cover symbols 0 to 0x40, so hud2 starts at 0x41, "A"; its second frame, 6 pixels
    // wide, is "B", and loading stops at 0x43.
    Texture& first = makeUniformPage(0x41, 4, 8);
    Texture& second = makeUniformPage(2, 6, 8);
    engine.pResourceManager->addResource(&first, L"hud1");
    engine.pResourceManager->addResource(&second, L"hud2");
    FontQuad& f = makeFont();
    f.loadSkins(L"hud");
    EXPECT_EQ(f.fontName, L"hud");
    EXPECT_EQ(f.nextSymbolToLoad, 0x43);
    ASSERT_NE(f.findGlyph(L'B').pBaseQuad, nullptr);
    EXPECT_EQ(f.findGlyph(L'B').pBaseQuad->skinWidth, 6.0f);
}
