#pragma once
// Text in a system font (platform/SystemFonts.h): a text is rasterised once
// into coverage, copied into the alpha of the font's own cache, and drawn as
// one quad per cached strip in the node's colour. The engine's default font
// (face "Arial", 12 pixels) is one; a bitmap font makes one in "Impact" for
// its FLAG_SYSTEM_FONT texts.
//
// Metrics are raw pixels of the rasterised cell; `scale` turns them into
// drawn units. The drawing flags are those of the bitmap fonts (FontQuad.h);
// 0x100 and 0x200 mean nothing here.
#include "engine/core/OvxBase.h"
#include "engine/present/Math3D.h"
#include "engine/present/TextSize.h"

#include <cstdint>
#include <string>

class FontCache;
class FontCacheEntry;
class Renderable;

class FontGDI : public OvxBase {
    OVX_DECLARE_CLASS();

public:
    // The longest face name a font may ask for.
    static constexpr size_t MAX_FACE_NAME = 30;

    FontGDI(int heightPx, const Vector3& scale, const std::wstring& fontName);
    ~FontGDI() override;

    // Width (with one pixel each side and the ink that overhangs the ends)
    // and height in raw pixels. The overhangs, when asked for, come back as
    // the ink's reach plus 1.
    RawTextSize measureRaw(const std::wstring& text, int* leftOverhang = nullptr, int* rightOverhang = nullptr);
    // Times `scale`.
    TextSize measure(const std::wstring& text);
    // The cached chain of `text`, rendered when missing; null for a text
    // that draws nothing.
    FontCacheEntry* findOrRender(const std::wstring& text);
    // Always from the cache, whatever the text's length or the device's
    // font-cache switch.
    void drawText(Renderable& node, int flags, const std::wstring& text);
    void drawTextAt(float x, float y, float z, uint32_t color, int flags, const std::wstring& text);

    int heightPx = 0;
    FontCache* pCache = nullptr; // owned
    int fontHeightRaw = 0;
    int fontBaselineRaw = 0;
    int fontUppercaseLineRaw = 0;
    int fontLowercaseLineRaw = 0;
    Vector3 scale{1.0f, 1.0f, 1.0f};
    std::wstring fontName;

private:
    FontCacheEntry* renderToCache(const std::wstring& text);
};
