#pragma once
// The bitmap font: every glyph is a frame (a quad) of a font texture, and a
// text is drawn as one quad per character, or from the font cache as one
// quad per strip. The font pages hold their glyphs in the order of an 8-bit
// code page (CodePages.h); when a page is added its frames are mapped to
// code points through the current language's code page, and accented letters
// the pages lack are composed of a base glyph and an accent glyph.
//
// Metrics are raw pixels of the pages; y points up, so a text hangs below the
// point it is drawn at unless a flag raises it. Drawing flags:
//   0x4   centre horizontally           0x8   right-align (with 0x4: both)
//   0x10  raise by half the font height 0x20  raise by the font height
//   0x40  raise by the middle of capitals and baseline
//   0x80  raise by the baseline
//   0x100 never draw from the cache     0x200 draw in the system face "Impact"
// Texts may carry colour markup (TextMarkup.h); drawText draws the
// characters as they are, measureTextWithMarkup skips the tokens.
#include "engine/core/OvxBase.h"
#include "engine/present/Math3D.h"
#include "engine/present/TextSize.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FontCache;
class FontGDI;
class Quad;
class Renderable;
class Texture;

class FontQuad : public OvxBase {
    OVX_DECLARE_CLASS();

public:
    static constexpr int FLAG_CENTER = 0x4;
    static constexpr int FLAG_RIGHT = 0x8;
    static constexpr int FLAG_RAISE_HALF = 0x10;
    static constexpr int FLAG_RAISE_HEIGHT = 0x20;
    static constexpr int FLAG_RAISE_MIDDLE = 0x40;
    static constexpr int FLAG_RAISE_BASELINE = 0x80;
    static constexpr int FLAG_NO_CACHE = 0x100;
    static constexpr int FLAG_SYSTEM_FONT = 0x200;
    // Asks setCompositeChar for the offset from the font's line metrics.
    static constexpr int AUTO_ACCENT_Y = -999;
    // The startSymbol that continues after the last page added.
    static constexpr int CONTINUE = 0xFFFF;
    // Texts at least this long are drawn from the cache.
    static constexpr size_t MIN_CACHED_LENGTH = 4;

    struct Glyph {
        Quad* pBaseQuad = nullptr;   // a frame of a font texture
        Quad* pAccentQuad = nullptr; // the accent of a composite letter
        int spacing = 0;             // extra advance after the glyph
        int accentX = 0;             // accent offset from the pen, pixels
        int accentY = 0;             // accent offset from the top of the cell, pixels (up)
    };

    FontQuad();
    // Frees the glyph pages, the cache and the fallback font; the quads
    // belong to the textures.
    ~FontQuad() override;

    // Keeps the metrics as they are.
    void onPresentationChange() override;

    // Adds the textures registered as "<name>1", "<name>2"... from symbol 0,
    // then "<name>Extra1", "<name>Extra2"... from symbol 256.
    void loadSkins(const std::wstring& name);
    // Maps the texture's frames to code points from `startSymbol` (CONTINUE:
    // after the last page). The language must be set.
    void addSourceTexture(Texture* texture, int startSymbol);
    // `accentY` in pixels, or AUTO_ACCENT_Y.
    void setCompositeChar(int composite, int base, int accent, int accentY);
    // The composite letters of the current code page, when the language
    // composes them.
    void setupCompositeChars();
    // Needed before a text of MIN_CACHED_LENGTH or more characters is drawn
    // from the cache; without it such texts are drawn glyph by glyph.
    void createCache();
    void finalize();

    // The glyph record of a code point, made (empty) when missing.
    Glyph& getGlyph(uint16_t codePoint);
    // The glyph of a character as it is; an empty record for characters
    // without one (code points above U+FFFF included). Never allocates.
    const Glyph& findGlyph(wchar_t c) const;
    // The advance of a glyph without its spacing: its quad's width, or
    // spaceWidth.
    int advanceOf(const Glyph& g) const;

    // Raw pixels. `maxWidth`, when given: in, the width allowed; out, the
    // number of characters that fit.
    RawTextSize measureRun(const std::wstring& text, bool bIncludeLastSpacing, int* maxWidth, int flags);
    // The same as floats; with FLAG_SYSTEM_FONT the system face's scaled
    // size.
    TextSize measureText(const std::wstring& text, bool bIncludeLastSpacing, int* maxWidth, int flags);
    // Skips well-formed colour tokens; each piece is measured with its last
    // spacing, widths add up, the height is the tallest piece's.
    TextSize measureTextWithMarkup(const std::wstring& text);

    void drawText(Renderable& node, int flags, const std::wstring& text);
    void drawTextAt(float x, float y, float z, uint32_t color, int flags, const std::wstring& text);
    // With the device's high detail, first the text moved by `shadowOffset`
    // in `shadowColor`.
    void drawShadowedText(Renderable& node, int flags, const Vector3& shadowOffset, uint32_t shadowColor,
                          const std::wstring& text);
    // Centred and raised by the font height (flags 0x24).
    void drawShadowedTextAt(float x, float y, float z, uint32_t color, const Vector3& shadowOffset,
                            uint32_t shadowColor, const std::wstring& text);

    // The system font of FLAG_SYSTEM_FONT, made on first use.
    FontGDI* getSystemFallback();

    int spaceWidth = 4;
    int charSpacing = 1;
    int fontHeightRaw = 0;
    int fontBaselineRaw = 0;
    int fontUppercaseLineRaw = 0;
    int fontLowercaseLineRaw = 0;
    uint8_t bUseCache = 1;
    uint8_t bCacheWhite = 0;
    FontCache* pCache = nullptr; // owned
    std::wstring fontName = L"<unknown>";
    uint16_t nextSymbolToLoad = 0;
    FontGDI* pGDIFallback = nullptr; // owned

private:
    using Page = std::array<Glyph, 256>;
    // The code page's table of the current language (owned by CodePages or
    // read into lutTable).
    const uint16_t* codePageTable(size_t& entries);
    void recomputeMetrics();
    void drawAccents(const Renderable& base, const std::wstring& text);

    std::array<std::unique_ptr<Page>, 256> pages;
    std::vector<uint16_t> lutTable; // a code page read from a ".codepointLUT" resource
};
