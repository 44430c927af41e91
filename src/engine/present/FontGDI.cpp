/*
 * Wraps a system font. Measuring asks the platform for the text's extent. Drawing looks the text
 * up in the font's own cache; on a miss it rasterises the text into a zeroed coverage buffer and
 * stores it as strips. It then draws each strip as a quad right after the last, shifted by the
 * alignment flags. Without system fonts, or when a text measures or renders to nothing, drawing
 * skips it.
 */
#include "engine/present/FontGDI.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/FontCache.h"
#include "engine/present/FontCacheEntry.h"
#include "engine/present/Quad.h"
#include "engine/present/Renderable.h"
#include "platform/SystemFonts.h"

#include <cmath>
#include <vector>

OVX_DEFINE_CLASS_NO_FACTORY(FontGDI, OvxBase)

FontGDI::FontGDI(int heightPx_, const Vector3& scale_, const std::wstring& fontName_)
    : heightPx(heightPx_), scale(scale_), fontName(fontName_)
{
    fontHeightRaw = static_cast<int>(std::trunc(static_cast<float>(heightPx) / scale.y));
    fontBaselineRaw = fontHeightRaw * 80 / 100;
    fontUppercaseLineRaw = fontHeightRaw * 20 / 100;
    fontLowercaseLineRaw = fontHeightRaw * 34 / 100;
    OVX_LOG(L"Creating GDI font (height=%d pixels, raw=%d).", heightPx, fontHeightRaw);
    OVX_LOG(L"fontBaselineRaw=%d, fontUppercaseLineRaw=%d, fontLowercaseLineRaw=%d", fontBaselineRaw,
            fontUppercaseLineRaw, fontLowercaseLineRaw);
    OVX_ASSERT_TEXT(fontName.length() < MAX_FACE_NAME + 1, L"fontName.length()<LF_FACESIZE-1");
    if (platform::SystemFonts* fonts = platform::systemFonts())
        OVX_LOG(L"Face '%s' is drawn with %s.", fontName.c_str(), utf8ToWide(fonts->describeFace(fontName)).c_str());
    else
        OVX_LOG(L"No system fonts: texts in '%s' draw nothing.", fontName.c_str());
    // Strips are one pixel taller than the raw height, so a 12-pixel font gets 13-pixel strips, 19
    // per texture.
    pCache = new FontCache(fontHeightRaw + 1, true, format(L"%s%dpx", fontName.c_str(), heightPx));
}

FontGDI::~FontGDI()
{
    delete pCache;
    pCache = nullptr;
}

RawTextSize FontGDI::measureRaw(const std::wstring& text, int* leftOverhang, int* rightOverhang)
{
    if (text.empty())
        return {0, fontHeightRaw};
    platform::TextExtent e;
    if (platform::SystemFonts* fonts = platform::systemFonts())
        e = fonts->measure(fontName, fontHeightRaw, text);
    else
        e.height = fontHeightRaw;
    // An extent 50 wide with overhangs of 1 and 2 gives a width of 55.
    RawTextSize size{e.width + e.leftOverhang + e.rightOverhang + 2, e.height};
    if (leftOverhang)
        *leftOverhang += e.leftOverhang + 1;
    if (rightOverhang)
        *rightOverhang += e.rightOverhang + 1;
    return size;
}

TextSize FontGDI::measure(const std::wstring& text)
{
    const RawTextSize raw = measureRaw(text);
    return {static_cast<float>(raw.width) * scale.x, static_cast<float>(raw.height) * scale.y};
}

FontCacheEntry* FontGDI::renderToCache(const std::wstring& text)
{
    platform::SystemFonts* fonts = platform::systemFonts();
    if (!fonts)
        return nullptr;
    int left = 0;
    // left receives the left overhang plus one and is handed to the rasteriser along with the
    // measured cell.
    const RawTextSize size = measureRaw(text, &left);
    if (size.width <= 0 || size.height <= 0)
        return nullptr;
    std::vector<uint8_t> coverage(static_cast<size_t>(size.width) * static_cast<size_t>(size.height), 0);
    if (!fonts->render(fontName, fontHeightRaw, text, left, size.width, size.height, coverage))
        return nullptr;
    return pCache->addFromGDI(coverage.data(), text, size.width, size.height);
}

FontCacheEntry* FontGDI::findOrRender(const std::wstring& text)
{
    if (FontCacheEntry* e = pCache->findText(text))
        return e;
    return renderToCache(text);
}

void FontGDI::drawText(Renderable& node, int flags, const std::wstring& text)
{
    if (text.empty())
        return;
    const int width = measureRaw(text).width;
    int x = 0, y = 0;
    if (flags & 0x4)
        x -= width / 2;
    if (flags & 0x8)
        x -= width;
    if (flags & 0x10)
        y += fontHeightRaw / 2;
    if (flags & 0x20)
        y += fontHeightRaw;
    if (flags & 0x40)
        y += (fontUppercaseLineRaw + fontBaselineRaw) / 2;
    if (flags & 0x80)
        y += fontBaselineRaw;

    Renderable temp;
    temp.color = node.color;
    temp.position = {std::trunc(static_cast<float>(x) * scale.x), static_cast<float>(y) * scale.y, 0.0f};
    temp.scale = scale;
    temp.postMatrix = node.worldMatrix;
    temp.bSkipVisibility = true;
    temp.update();
    for (FontCacheEntry* e = findOrRender(text); e; e = e->pNext) {
        e->draw(temp);
        // Each strip moves the next one right by its shown width, in drawn units.
        temp.position.x += e->pQuad->skinWidth * scale.x;
        temp.update();
    }
}

void FontGDI::drawTextAt(float x, float y, float z, uint32_t color, int flags, const std::wstring& text)
{
    Renderable temp;
    temp.position = {x, y, z};
    temp.color = color;
    // update builds the temporary's world matrix from the position, and drawText then uses that
    // matrix as the parent transform.
    temp.update();
    drawText(temp, flags, text);
}
