#pragma once
// Rendered texts kept in textures, so a text drawn again is one quad per
// 254 columns instead of one per character, or one rasterisation per frame.
// Each cache texture is 256 x 256 pixels cut into strips one line high; an
// entry holds a strip. An entry not drawn for `ttlFrames` frames is recycled.
//
// Texts are found through a map keyed by the whole text. The device's
// textures go away with the device; the cache then drops everything and
// refills on demand.
//
// Settings: "cacheTTLframes" in section "FontCache" of the user
// configuration (default 2, at least 1).
#include "engine/core/OvxBase.h"

#include <cstdint>
#include <string>
#include <unordered_map>

class FontCacheEntry;
class FontQuad;
class Texture;

class FontCache : public OvxBase {
    OVX_DECLARE_CLASS();

public:
    static constexpr int TEXTURE_SIZE = 256;
    static constexpr int STRIP_COLUMNS = 254; // of a system-font rendering per entry

    // `lineHeight` pixels per strip (1 to 256); `name` names the textures.
    FontCache(int lineHeight, bool bClearWhite, const std::wstring& name);
    ~FontCache() override;

    // Drops everything when the device is going away (applied at the next
    // use: other live objects are still being told).
    void onOVXmodeChange(int oldMode, int newMode) override;
    void purgeIfUnused() override;

    // The first entry of the chain holding `text`, or null.
    FontCacheEntry* findText(const std::wstring& text);
    // A new chain with a bitmap font's rendering of `text` (not empty).
    FontCacheEntry* addFromFontQuad(FontQuad& font, const std::wstring& text);
    // A new chain with a coverage image (width x height bytes, rows
    // top-down) of `text`.
    FontCacheEntry* addFromGDI(const uint8_t* coverage, const std::wstring& text, int width, int height);
    // An entry free for a new text, recycled or on a new texture.
    FontCacheEntry* getFreeEntry();
    // The next strip of a chain being built: linked after `previous`, or,
    // as the chain's first strip, stored in `first` and indexed by `text`.
    FontCacheEntry* nextEntry(FontCacheEntry*& first, FontCacheEntry* previous, const std::wstring& text);
    // A new texture with its strips; returns the first.
    FontCacheEntry* createCacheTexture();
    // Destroys every entry and texture.
    void purge();

    int numTextures() const { return textureCount; }

    std::wstring name;
    int lineHeight = 0;
    uint8_t bClearWhite = 0;
    int ttlFrames = 2;
    OvxBase textureList; // children: the textures, in creation order
    OvxBase entryList;   // children: the entries, in creation order

private:
    void applyPendingPurge();
    // A new chain's first entry stores the text and is indexed by it.
    void index(FontCacheEntry* first, const std::wstring& text);

    std::unordered_map<std::wstring, FontCacheEntry*> byText;
    int textureCount = 0;
    bool bPurgePending = false;
};
