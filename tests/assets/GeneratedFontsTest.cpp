// The glyph pages of the generated data set: every font's pages in every
// code-page archive, loaded by the bitmap font from those archives the way
// the loader loads them, in a language of each code page.
#include "assetgen/Manifest.h"
#include "engine/core/FileManager.h"
#include "engine/core/MemoryBlock.h"
#include "engine/core/SpriteSheetRecord.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/CodePages.h"
#include "engine/present/Quad.h"
#include "present/FontFixture.h"
#include "support/BuiltManifest.h"
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::string RUNTIME_DIR = buildRuntimeDir();
constexpr int PAGE_SIDE = 256;
constexpr int GLYPH_PAGE_FLAGS = Texture::FLAG_HALVE | Texture::FLAG_KEEP_SOURCE;

std::vector<const assetgen::ManifestEntry*> fontEntries()
{
    return manifestEntries("font");
}

std::string pagePath(const std::string& codePage, const assetgen::ManifestEntry& font, int n)
{
    return "gfx/font/" + codePage + "/" + font.get("folder") + "-" + std::to_string(n) + ".tga";
}

// One language of each code page, with a word that needs its letters.
struct LanguageCase {
    int language;
    std::string codePage;
    std::wstring word;
    wchar_t accented; // a letter of the word outside ASCII
};
const LanguageCase LANGUAGES[] = {
    {0, "1252", L"Caf\u00E9", L'\u00E9'},                // English: é is composed
    {10, "1250", L"\u0141\u00F3d\u017A", L'\u017A'},     // Polish: Łódź
    {5, "1251", L"\u0401\u0436\u0438\u043A", L'\u0401'}, // Russian: Ёжик
    {7, "1253", L"\u0386\u03BB\u03C6\u03B1", L'\u0386'}, // Greek: Άλφα
    {6, "1255", L"\u05E9\u05DC\u05D5\u05DD", L'\u05E9'}, // Hebrew: שלום
};

class GeneratedFontsTest : public FontFixture {
protected:
    void SetUp() override
    {
        FontFixture::SetUp();
        startWindowed(800);
        graphics->bEnableFontCache = false;
        engine.bDeferredLoading = false;
        engine.pFileManager = new FileManager();
        engine.pFileManager->setDiskBaseFolder(utf8ToWide(RUNTIME_DIR));
        for (const assetgen::ManifestArchive& a : manifest().archives)
            engine.pFileManager->useWad(utf8ToWide(a.file));
    }
    void TearDown() override
    {
        fonts.clear();
        textures.clear();
        delete engine.pFileManager;
        engine.pFileManager = nullptr;
        FontFixture::TearDown();
    }

    // Forgets the fonts and pages loaded so far, so that another code page's
    // pages may take the same names.
    void forgetFonts()
    {
        fonts.clear();
        textures.clear();
        delete engine.pResourceManager;
        engine.pResourceManager = new ResourceManager();
    }

    // Registers the font's pages of the code page as "<glyphs>1",
    // "<glyphs>2"... and returns how many there are.
    int registerPages(const std::string& codePage, const assetgen::ManifestEntry& font)
    {
        int n = 1;
        for (; engine.pFileManager->exists(utf8ToWide(pagePath(codePage, font, n))); ++n) {
            textures.push_back(std::make_unique<Texture>(GLYPH_PAGE_FLAGS, utf8ToWide(pagePath(codePage, font, n))));
            engine.pResourceManager->addResource(textures.back().get(),
                                                 utf8ToWide(font.get("glyphs") + std::to_string(n)));
        }
        return n - 1;
    }

    // The font set up as the game sets it up in the current language.
    FontQuad& loadFont(const std::string& codePage, const assetgen::ManifestEntry& font)
    {
        EXPECT_GT(registerPages(codePage, font), 0) << font.name << " " << codePage;
        FontQuad& f = makeFont(utf8ToWide(font.name));
        f.spaceWidth = font.getInt("space", 0);
        f.charSpacing = font.getInt("spacing", 0);
        f.fontUppercaseLineRaw = font.getInt("capTop", 0);
        f.fontLowercaseLineRaw = font.getInt("lowerTop", 0);
        const std::wstring glyphs = utf8ToWide(font.get("glyphs"));
        if (font.has("firstpage")) {
            f.addSourceTexture(static_cast<Texture*>(engine.pResourceManager->find(true, glyphs + L"1")), 0);
        } else {
            f.loadSkins(glyphs);
            if (font.has("composite"))
                f.setupCompositeChars();
        }
        return f;
    }

    std::vector<std::unique_ptr<Texture>> textures;
};

TEST_F(GeneratedFontsTest, EveryFontHasAFullSetOfPagesInEveryCodePageArchive)
{
    ASSERT_EQ(fontEntries().size(), 5u);
    int codePageArchives = 0;
    for (const assetgen::ManifestArchive& a : manifest().archives) {
        if (!a.bCodePage)
            continue;
        ++codePageArchives;
        ASSERT_NE(CodePages::find(utf8ToWide(a.id)), nullptr) << a.id;
        // Each archive alone, as the loader switches to it.
        FileManager only;
        only.setDiskBaseFolder(utf8ToWide(RUNTIME_DIR));
        only.useWad(utf8ToWide(a.file));
        for (const assetgen::ManifestEntry* font : fontEntries()) {
            size_t frames = 0;
            int pages = 0;
            for (int n = 1; only.existsWad(utf8ToWide(pagePath(a.id, *font, n))); ++n) {
                ++pages;
                const std::string path = pagePath(a.id, *font, n);
                ASSERT_TRUE(only.existsWad(utf8ToWide(path + ".ini"))) << path;
                MemoryBlock bytes;
                only.readFile(utf8ToWide(path + ".ini.preload"), bytes);
                SpriteSheetRecord r;
                std::wstring problem;
                ASSERT_TRUE(SpriteSheetRecord::fromBytes(bytes.data(), static_cast<size_t>(bytes.size()), r, problem))
                    << path << ": " << wideToUtf8(problem);
                EXPECT_LE(r.imageWidth, PAGE_SIDE) << path;
                EXPECT_LE(r.imageHeight, PAGE_SIDE) << path;
                EXPECT_TRUE(r.bHasAlpha) << path;
                frames += r.frames.size();
            }
            // One frame per byte of the code page; a first-page-only font
            // has them all on its one page.
            EXPECT_EQ(frames, size_t(CodePages::TABLE_ENTRIES)) << font->name << " " << a.id;
            if (font->has("firstpage")) {
                EXPECT_EQ(pages, 1) << font->name << " " << a.id;
            }
        }
    }
    EXPECT_EQ(codePageArchives, 5);
}

TEST_F(GeneratedFontsTest, EachFontMeasuresAWordOfEachCodePage)
{
    for (const LanguageCase& c : LANGUAGES) {
        forgetFonts();
        setLanguage(c.language);
        for (const assetgen::ManifestEntry* font : fontEntries()) {
            SCOPED_TRACE(font->name + " " + c.codePage);
            FontQuad& f = loadFont(c.codePage, *font);
            EXPECT_GT(f.fontHeightRaw, 0);
            int expected = 0;
            for (size_t i = 0; i < c.word.size(); ++i) {
                const FontQuad::Glyph& g = f.findGlyph(c.word[i]);
                ASSERT_NE(g.pBaseQuad, nullptr) << "U+" << std::hex << int(c.word[i]);
                expected += f.advanceOf(g) + (i + 1 < c.word.size() ? g.spacing : 0);
            }
            const RawTextSize size = f.measureRun(c.word, false, nullptr, 0);
            EXPECT_EQ(size.width, expected);
            EXPECT_GT(size.width, int(c.word.size()) * 2);
            EXPECT_EQ(size.height, f.fontHeightRaw);
            // The accented letter has a glyph of its own width.
            EXPECT_GT(f.advanceOf(f.findGlyph(c.accented)), 1);
        }
    }
}

TEST_F(GeneratedFontsTest, ComposedLettersStackTheAccentOverTheBase)
{
    setLanguage(0); // English composes its accented letters
    for (const assetgen::ManifestEntry* font : fontEntries()) {
        if (!font->has("composite"))
            continue;
        SCOPED_TRACE(font->name);
        FontQuad& f = loadFont("1252", *font);
        for (wchar_t c : {L'\u00E9', L'\u00C9', L'\u00EF', L'\u00E7'}) {
            const FontQuad::Glyph& g = f.findGlyph(c);
            ASSERT_NE(g.pAccentQuad, nullptr) << int(c);
        }
        // "é" measures as "e"; "ï" sits on the dotless i.
        EXPECT_EQ(f.measureRun(L"Caf\u00E9", false, nullptr, 0).width,
                  f.measureRun(L"Cafe", false, nullptr, 0).width);
        EXPECT_EQ(f.findGlyph(L'\u00EF').pBaseQuad, f.findGlyph(L'\x7F').pBaseQuad);
        EXPECT_LT(f.advanceOf(f.findGlyph(L'\x7F')), f.advanceOf(f.findGlyph(L'm')));
        // A raised accent is cut to its ink: lower than a cell, and placed
        // above the top of the cell of a capital.
        const FontQuad::Glyph& capital = f.findGlyph(L'\u00C9');
        EXPECT_LT(f.advanceOf(f.findGlyph(L'\u00B4')), f.advanceOf(f.findGlyph(L'E')));
        EXPECT_GT(capital.accentY, 0);
        // The cedilla hangs from the top of the cell, below the letter.
        EXPECT_EQ(f.findGlyph(L'\u00E7').accentY, 0);

        // Drawn: the accent first, then the four letters.
        device.calls.clear();
        f.drawTextAt(0, 0, 0, 0xFFFFFFFF, FontQuad::FLAG_NO_CACHE, L"Caf\u00E9");
        EXPECT_EQ(draws().size(), 5u);
    }
}

TEST_F(GeneratedFontsTest, GlyphsAreWhiteAndTheOutlineFontHasADarkRim)
{
    setLanguage(0);
    for (const assetgen::ManifestEntry* font : fontEntries()) {
        SCOPED_TRACE(font->name);
        FontQuad& f = loadFont("1252", *font);
        const Quad* m = f.findGlyph(L'M').pBaseQuad;
        ASSERT_NE(m, nullptr);
        const MemoryImageFile* image = m->texture->getSavedSourceData();
        ASSERT_NE(image, nullptr);
        int white = 0, dark = 0;
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x) {
                const uint32_t p = image->pixel(x, y);
                if ((p >> 24) < 0xC0)
                    continue;
                if ((p & 0xFFFFFF) == 0xFFFFFF)
                    ++white;
                else if ((p & 0xFF) < 0x40)
                    ++dark;
            }
        EXPECT_GT(white, 100);
        if (font->has("outline"))
            EXPECT_GT(dark, 100);
        else
            EXPECT_EQ(dark, 0);
    }
}

TEST_F(GeneratedFontsTest, ControlCodesTheTextsUseAreSymbols)
{
    setLanguage(0);
    for (const assetgen::ManifestEntry* font : fontEntries()) {
        SCOPED_TRACE(font->name);
        FontQuad& f = loadFont("1252", *font);
        // Check mark, cancel, the arrows, back, next, the arrow of a panel
        // that opens, times, help, unlock, key.
        for (wchar_t c : {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 15})
            EXPECT_GT(f.advanceOf(f.findGlyph(c)), 2) << "U+" << int(c);
        // Counts follow a multiplication sign; prices in keys follow a key,
        // drawn twice as wide as the capitals are high.
        const FontQuad::Glyph& times = f.findGlyph(12);
        const FontQuad::Glyph& sign = f.findGlyph(0xD7);
        ASSERT_NE(times.pBaseQuad, nullptr);
        ASSERT_NE(sign.pBaseQuad, nullptr);
        EXPECT_EQ(times.pBaseQuad->skinWidth, sign.pBaseQuad->skinWidth);
        EXPECT_EQ(times.pBaseQuad->skinHeight, sign.pBaseQuad->skinHeight);
        EXPECT_GT(f.advanceOf(f.findGlyph(15)), 3 * f.advanceOf(f.findGlyph(L'H')) / 2) << "a key";
    }
}

} // namespace
