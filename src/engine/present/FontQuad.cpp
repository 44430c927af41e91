/*
 * A bitmap font. Its glyphs come from texture pages found by name, whose frames are laid out in
 * code-page order and mapped to Unicode through a table, and they are stored in 256-glyph pages
 * keyed by the code point's high byte. Composite characters reuse a base glyph and draw an accent
 * over it. Measuring and drawing walk the text with a pen that moves by each glyph's advance and
 * spacing. Drawing renders each glyph as a quad or, for long enough texts, goes through the font's
 * cache, while FLAG_SYSTEM_FONT texts go to a system font made on first use.
 */
#include "engine/present/FontQuad.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/FileData.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/CodePages.h"
#include "engine/present/FontCache.h"
#include "engine/present/FontCacheEntry.h"
#include "engine/present/FontGDI.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/Quad.h"
#include "engine/present/Renderable.h"
#include "engine/present/TextMarkup.h"
#include "engine/present/Texture.h"

#include <algorithm>
#include <cmath>

OVX_DEFINE_CLASS(FontQuad, OvxBase)

namespace {

// Returned for code points with no page or above 0xFFFF; it has no quad, so it advances by
// spaceWidth.
const FontQuad::Glyph NO_GLYPH{};

std::wstring currentCodePage()
{
    return ovx ? ovx->textConventions.codePage : std::wstring();
}

int truncated(float v)
{
    return static_cast<int>(std::trunc(v));
}

// A glyph's size in whole pixels. Its frame is whole pixels, but the size
// comes back through texture coordinates, which can land a hair below.
int pixels(float v)
{
    return static_cast<int>(std::floor(v + 0.5f));
}

} // namespace

FontQuad::FontQuad() = default;

FontQuad::~FontQuad()
{
    delete pCache;
    pCache = nullptr;
    delete pGDIFallback;
    pGDIFallback = nullptr;
}

void FontQuad::onPresentationChange() {}

void FontQuad::finalize() {}

// ---- Glyphs ----

FontQuad::Glyph& FontQuad::getGlyph(uint16_t codePoint)
{
    // U+3042 lives in page 0x30, slot 0x42. A page is made on first write and each page has its
    // own allocation, so references to glyphs stay valid when other pages are added.
    std::unique_ptr<Page>& page = pages[codePoint >> 8];
    if (!page)
        page = std::make_unique<Page>();
    return (*page)[codePoint & 0xFF];
}

const FontQuad::Glyph& FontQuad::findGlyph(wchar_t c) const
{
    const auto code = static_cast<uint32_t>(c);
    if (code > 0xFFFF)
        return NO_GLYPH;
    const std::unique_ptr<Page>& page = pages[code >> 8];
    return page ? (*page)[code & 0xFF] : NO_GLYPH;
}

int FontQuad::advanceOf(const Glyph& g) const
{
    // Glyphs without a quad, including those in missing pages, advance by spaceWidth.
    return g.pBaseQuad ? pixels(g.pBaseQuad->skinWidth) : spaceWidth;
}

// ---- Pages ----

const uint16_t* FontQuad::codePageTable(size_t& entries)
{
    const std::wstring codePage = currentCodePage();
    // Built-in tables have a fixed size. Only Korean and Japanese fall back to a loaded table; any
    // other code page is fatal.
    if (const uint16_t* table = CodePages::find(codePage)) {
        entries = CodePages::TABLE_ENTRIES;
        return table;
    }
    if (codePage != L"Korean" && codePage != L"Japanese")
        OVX_FAIL(format(L"No LUT for codepage '%s'.", codePage.c_str()));
    // The loaded table is read once and then kept for later pages.
    if (lutTable.empty()) {
        const std::wstring resource = codePage + L".codepointLUT";
        OvxBase* found = ovx->pResourceManager->find(true, resource);
        auto* file = dynamic_cast<FileData*>(found);
        if (!file)
            OVX_FAIL(format(L"Resource %s is not a file.", resource.c_str()));
        file->unpurge();
        const uint8_t* d = file->getData();
        const size_t size = static_cast<size_t>(std::max(file->getSize(), 0));
        auto le32 = [d](size_t at) {
            return static_cast<uint32_t>(d[at]) | static_cast<uint32_t>(d[at + 1]) << 8 |
                   static_cast<uint32_t>(d[at + 2]) << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
        };
        // The file holds a little-endian entry count at bytes 4 to 7, then one 32-bit
        // little-endian entry per code-page slot from byte 8; only the low 16 bits of each entry
        // are kept.
        const uint32_t count = size >= 8 ? le32(4) : 0;
        // A 20-byte file can hold up to 3 entries; a shorter file, a count of 0, or a count that
        // runs past the end is fatal.
        if (size < 8 || count == 0 || count > (size - 8) / 4)
            OVX_FAIL(format(L"Code point table %s is damaged: %d bytes.", resource.c_str(), static_cast<int>(size)));
        lutTable.resize(count);
        for (uint32_t i = 0; i < count; ++i)
            lutTable[i] = static_cast<uint16_t>(le32(8 + size_t{i} * 4) & 0xFFFF);
    }
    entries = lutTable.size();
    return lutTable.data();
}

void FontQuad::addSourceTexture(Texture* texture, int startSymbol)
{
    size_t entries = 0;
    const uint16_t* table = codePageTable(entries);
    // CONTINUE carries on from the slot after the last frame of the previous page.
    if (startSymbol != CONTINUE)
        nextSymbolToLoad = static_cast<uint16_t>(startSymbol);
    OVX_ASSERT_TEXT(nextSymbolToLoad + texture->skins.size() <= entries,
                    L"nextSymbolToLoad+_pTexture->skins.size()<=codepage2unicodeEntries");
    for (Skin* frame : texture->skins) {
        // Slot 0x20 gets no glyph but still uses up a frame.
        if (nextSymbolToLoad != 0x20) {
            Glyph& sym = getGlyph(table[nextSymbolToLoad]);
            OVX_ASSERT_TEXT(sym.pBaseQuad == nullptr, L"sym->pBaseQuad==NULL");
            if (!frame->getClass()->isKindOf(&Quad::classRecord))
                OVX_FAIL(format(L"Font %s: frame %d of its page is not a single quad (the page is too large).",
                                fontName.c_str(), static_cast<int>(nextSymbolToLoad)));
            sym.pBaseQuad = static_cast<Quad*>(frame);
            sym.pBaseQuad->setOrigin(7);
            // Spacing is copied at load time, so a later change to charSpacing does not reach
            // glyphs already loaded.
            sym.spacing = charSpacing;
            // Glyphs from slot 256 up must fit within the height set so far by Unicode code points
            // 0 to 255.
            if (nextSymbolToLoad >= 256)
                OVX_ASSERT_TEXT(pixels(sym.pBaseQuad->skinHeight) <= fontHeightRaw,
                                L"sym->pBaseQuad->height<=fontHeightRaw");
        }
        ++nextSymbolToLoad;
    }
    // Metrics are recomputed after every page, so the height and baseline follow the glyphs loaded
    // so far.
    recomputeMetrics();
}

void FontQuad::recomputeMetrics()
{
    int tallest = 0;
    for (int c = 0; c < 256; ++c)
        if (const Glyph& g = findGlyph(static_cast<wchar_t>(c)); g.pBaseQuad)
            tallest = std::max(tallest, pixels(g.pBaseQuad->skinHeight));
    fontHeightRaw = tallest;
    // The baseline is the height of the first of 'A', 'a' and '0' that is present; with none of
    // them it keeps its former value.
    for (wchar_t c : {L'A', L'a', L'0'}) {
        if (const Glyph& g = findGlyph(c); g.pBaseQuad) {
            fontBaselineRaw = pixels(g.pBaseQuad->skinHeight);
            break;
        }
    }
}

void FontQuad::loadSkins(const std::wstring& name)
{
    fontName = name;
    ResourceManager* resources = ovx ? ovx->pResourceManager : nullptr;
    if (!resources)
        return;
    // Loads resources name1, name2 and so on, up to the first gap; the first page starts at
    // firstSymbol and the later ones continue from it.
    auto addSeries = [&](const wchar_t* pattern, int firstSymbol) {
        for (int i = 1;; ++i) {
            OvxBase* r = resources->find(false, format(pattern, name.c_str(), i));
            if (!r)
                return;
            if (!r->getClass()->isKindOf(&Texture::classRecord))
                OVX_FAIL(format(L"Font %s: resource %s is not a texture.", name.c_str(),
                                format(pattern, name.c_str(), i).c_str()));
            addSourceTexture(static_cast<Texture*>(r), i == 1 ? firstSymbol : CONTINUE);
        }
    };
    addSeries(L"%s%d", 0);
    addSeries(L"%sExtra%d", 256);
}

void FontQuad::setCompositeChar(int composite, int base, int accent, int accentY)
{
    const Glyph& b = getGlyph(static_cast<uint16_t>(base));
    const Glyph& a = getGlyph(static_cast<uint16_t>(accent));
    // Font pages are data: a page without the letter or the accent is named.
    if (!b.pBaseQuad)
        OVX_FAIL(format(L"Font %s has no glyph U+%04X, the base of U+%04X.", fontName.c_str(), base, composite));
    if (!a.pBaseQuad)
        OVX_FAIL(format(L"Font %s has no accent glyph U+%04X for U+%04X.", fontName.c_str(), accent, composite));
    Glyph& sym = getGlyph(static_cast<uint16_t>(composite));
    // The composite shares the base's quad and spacing, so it advances exactly like its base.
    sym.pBaseQuad = b.pBaseQuad;
    sym.spacing = b.spacing;
    sym.pAccentQuad = a.pBaseQuad;
    const auto baseWidth = static_cast<float>(pixels(b.pBaseQuad->skinWidth));
    const auto accentWidth = static_cast<float>(pixels(a.pBaseQuad->skinWidth));
    const auto accentHeight = static_cast<float>(pixels(a.pBaseQuad->skinHeight));
    // The accent is centred over the base: a base width of 10 and an accent width of 5 give
    // accentX 3.
    sym.accentX = truncated((baseWidth + 1.0f - accentWidth) * 0.5f);
    if (accentY == AUTO_ACCENT_Y) {
        // Lowercase letters and 0x7F take the lowercase line; every other base takes the uppercase
        // one.
        const bool bSmall = (base >= 'a' && base <= 'z') || base == 0x7F;
        const int line = bSmall ? fontLowercaseLineRaw : fontUppercaseLineRaw;
        // An accent 4 pixels high over an uppercase line of 2 gives accentY 3.
        sym.accentY = truncated(accentHeight - static_cast<float>(line) + 1.0f);
    } else {
        sym.accentY = accentY;
    }
}

void FontQuad::setupCompositeChars()
{
    // Composites are set only when the text conventions ask for them.
    if (!ovx || !ovx->textConventions.bCompositeChars)
        return;
    for (const CodePages::Composite& c : CodePages::composites(currentCodePage()))
        setCompositeChar(c.composite, c.base, c.accent, c.bAutoOffset ? AUTO_ACCENT_Y : 0);
}

void FontQuad::createCache()
{
    // The new cache replaces the old one together with all its textures, and its strips are one
    // pixel taller than the font.
    delete pCache;
    pCache = new FontCache(fontHeightRaw + 1, bCacheWhite != 0, format(L"%s%dpx", fontName.c_str(), fontHeightRaw));
}

FontGDI* FontQuad::getSystemFallback()
{
    if (!pGDIFallback)
        pGDIFallback = new FontGDI(fontHeightRaw, {0.75f, 1.0f, 1.0f}, L"Impact");
    return pGDIFallback;
}

// ---- Measuring ----

RawTextSize FontQuad::measureRun(const std::wstring& text, bool bIncludeLastSpacing, int* maxWidth, int flags)
{
    if (flags & FLAG_SYSTEM_FONT) {
        const TextSize s = getSystemFallback()->measure(text);
        // The system font applies no width limit, so maxWidth always comes back as the full
        // length.
        if (maxWidth)
            *maxWidth = static_cast<int>(text.size());
        return {truncated(s.width), truncated(s.height)};
    }
    RawTextSize size{0, fontHeightRaw};
    for (size_t i = 0; i < text.size(); ++i) {
        const Glyph& g = findGlyph(text[i]);
        int advance = advanceOf(g);
        // The last character's spacing counts only when asked for.
        if (bIncludeLastSpacing || i + 1 != text.size())
            advance += g.spacing;
        size.width += advance;
        // maxWidth is a width limit going in and the count of characters that fit coming out. With
        // advances of 10, spacing 1 and a limit of 25, "abc" stops at 2 characters and a width of
        // 22.
        if (maxWidth && size.width > *maxWidth) {
            *maxWidth = static_cast<int>(i);
            size.width -= advance;
            return size;
        }
    }
    if (maxWidth)
        *maxWidth = static_cast<int>(text.size());
    return size;
}

TextSize FontQuad::measureText(const std::wstring& text, bool bIncludeLastSpacing, int* maxWidth, int flags)
{
    if (flags & FLAG_SYSTEM_FONT) {
        if (maxWidth)
            *maxWidth = static_cast<int>(text.size());
        // These sizes come back in the system font's scaled units, without the truncation
        // measureRun applies.
        return getSystemFallback()->measure(text);
    }
    const RawTextSize raw = measureRun(text, bIncludeLastSpacing, maxWidth, flags);
    return {static_cast<float>(raw.width), static_cast<float>(raw.height)};
}

TextSize FontQuad::measureTextWithMarkup(const std::wstring& text)
{
    TextSize total;
    size_t start = 0;
    for (;;) {
        const size_t token = TextMarkup::findToken(text, start);
        // The text between tokens is measured piece by piece; each token, TOKEN_LENGTH characters
        // long, adds nothing.
        const std::wstring piece = text.substr(start, token == std::wstring::npos ? std::wstring::npos : token - start);
        const TextSize s = measureText(piece, true, nullptr, 0);
        total.width += s.width;
        total.height = std::max(total.height, s.height);
        if (token == std::wstring::npos)
            return total;
        start = token + TextMarkup::TOKEN_LENGTH;
    }
}

// ---- Drawing ----

void FontQuad::drawAccents(const Renderable& base, const std::wstring& text)
{
    // Accents are drawn in the text's colour under the same transform, at their glyph's pen
    // position plus accentX and accentY. Cached strips hold only base glyphs, so both drawing
    // paths draw accents through here.
    Renderable accents;
    accents.color = base.color;
    accents.postMatrix = base.worldMatrix;
    accents.bSkipVisibility = true;
    int pen = 0;
    for (wchar_t c : text) {
        const Glyph& g = findGlyph(c);
        if (g.pAccentQuad) {
            accents.pSkin = g.pAccentQuad;
            accents.position = {static_cast<float>(pen + g.accentX), static_cast<float>(g.accentY), 0.0f};
            accents.update();
            accents.render();
        }
        pen += g.spacing + advanceOf(g);
    }
    accents.pSkin = nullptr;
}

void FontQuad::drawText(Renderable& node, int flags, const std::wstring& text)
{
    if (text.empty())
        return;
    if (flags & FLAG_SYSTEM_FONT) {
        getSystemFallback()->drawText(node, flags, text);
        return;
    }
    // Alignment uses the width without the last spacing, so centring a 31-pixel text moves it by
    // -15.
    const int width = measureRun(text, false, nullptr, flags).width;
    int x = 0, y = 0;
    if (flags & FLAG_CENTER)
        x -= width / 2;
    if (flags & FLAG_RIGHT)
        x -= width;
    if (flags & FLAG_RAISE_HALF)
        y += fontHeightRaw / 2;
    if (flags & FLAG_RAISE_HEIGHT)
        y += fontHeightRaw;
    if (flags & FLAG_RAISE_MIDDLE)
        y += (fontUppercaseLineRaw + fontBaselineRaw) / 2;
    if (flags & FLAG_RAISE_BASELINE)
        y += fontBaselineRaw;

    Renderable temp;
    temp.color = node.color;
    temp.position = {static_cast<float>(x), static_cast<float>(y), 0.0f};
    temp.postMatrix = node.worldMatrix;
    temp.bSkipVisibility = true;
    temp.update();

    const OvxGraphics* g = ovx ? ovx->pOvxGraphics : nullptr;
    // The cache is used only for texts of at least MIN_CACHED_LENGTH characters, with both the
    // font's and the device's cache switches on and no FLAG_NO_CACHE.
    const bool bCached = bUseCache && pCache && g && g->bEnableFontCache && !(flags & FLAG_NO_CACHE) &&
                         text.size() >= MIN_CACHED_LENGTH;
    drawAccents(temp, text);
    if (bCached) {
        FontCacheEntry* e = pCache->findText(text);
        // A miss renders the whole text into a new chain right away.
        if (!e)
            e = pCache->addFromFontQuad(*this, text);
        for (; e; e = e->pNext) {
            e->draw(temp);
            temp.position.x += e->pQuad->skinWidth;
            temp.update();
        }
        return;
    }
    int pen = 0;
    for (wchar_t c : text) {
        const Glyph& glyph = findGlyph(c);
        if (glyph.pBaseQuad) {
            temp.pSkin = glyph.pBaseQuad;
            // Each glyph is placed at the alignment offset plus its pen position.
            temp.position.x = static_cast<float>(x + pen);
            temp.update();
            temp.render();
        }
        pen += glyph.spacing + advanceOf(glyph);
    }
    temp.pSkin = nullptr;
}

void FontQuad::drawTextAt(float x, float y, float z, uint32_t color, int flags, const std::wstring& text)
{
    Renderable temp;
    temp.position = {x, y, z};
    temp.color = color;
    temp.update();
    drawText(temp, flags, text);
}

void FontQuad::drawShadowedText(Renderable& node, int flags, const Vector3& shadowOffset, uint32_t shadowColor,
                                const std::wstring& text)
{
    const OvxGraphics* g = ovx ? ovx->pOvxGraphics : nullptr;
    // The shadow is drawn only in high detail; the text itself is always drawn.
    if (g && g->bHighDetail) {
        const Vector3 savedPosition = node.position;
        const uint32_t savedColor = node.color;
        // For the shadow pass the node itself is moved and recoloured, then restored, with
        // update() each time so its world matrix matches.
        node.position = node.position + shadowOffset;
        node.color = shadowColor;
        node.update();
        drawText(node, flags, text);
        node.position = savedPosition;
        node.color = savedColor;
        node.update();
    }
    drawText(node, flags, text);
}

void FontQuad::drawShadowedTextAt(float x, float y, float z, uint32_t color, const Vector3& shadowOffset,
                                  uint32_t shadowColor, const std::wstring& text)
{
    Renderable temp;
    temp.position = {x, y, z};
    temp.color = color;
    temp.update();
    // Shadowed texts drawn from here are always centred and raised by the font height.
    drawShadowedText(temp, FLAG_CENTER | FLAG_RAISE_HEIGHT, shadowOffset, shadowColor, text);
}
