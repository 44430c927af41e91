/*
 * Keeps rendered texts as chains of strips on 256-pixel square textures, found by their whole text
 * through byText. Building a chain asks getFreeEntry for each strip. getFreeEntry first applies
 * any pending purge, then takes the first idle chain head in creation order, unindexes and resets
 * it, or else cuts a fresh texture into strips. Purges asked for by the engine are only flagged,
 * and run at the next lookup or allocation. purge drops the index before the entries and textures
 * it points into.
 */
#include "engine/present/FontCache.h"

#include "engine/core/ChildIterator.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/core/Ovx.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/FontCacheEntry.h"
#include "engine/present/MemoryImageFile.h"
#include "engine/present/Texture.h"

#include <algorithm>

OVX_DEFINE_CLASS_NO_FACTORY(FontCache, OvxBase)

FontCache::FontCache(int lineHeight_, bool bClearWhite_, const std::wstring& name_)
    : name(name_), lineHeight(lineHeight_), bClearWhite(bClearWhite_ ? 1 : 0)
{
    // An absent setting is written back with its default, so the configuration then holds it;
    // without an engine, ttlFrames keeps 2.
    if (MemoryIniFile* cfg = ovx ? ovx->pConfiguration : nullptr) {
        const std::wstring section = classRecord.getName();
        if (!cfg->exists(section, L"cacheTTLframes"))
            cfg->setInt(section, L"cacheTTLframes", 2);
        ttlFrames = cfg->getInt(section, L"cacheTTLframes");
    }
    // An entry free in the frame it was filled could be taken again for the
    // rest of its own chain.
    if (ttlFrames < 1) {
        OVX_LOG(L"cacheTTLframes=%d cannot work; using 1.", ttlFrames);
        ttlFrames = 1;
    }
}

FontCache::~FontCache()
{
    purge();
}

void FontCache::onOVXmodeChange(int oldMode, int newMode)
{
    // Only the step from paused to frozen flags the purge; every other mode change keeps the
    // cache.
    if (oldMode == MODE_PAUSED && newMode == MODE_FROZEN)
        bPurgePending = true;
}

void FontCache::purgeIfUnused()
{
    bPurgePending = true;
}

void FontCache::applyPendingPurge()
{
    if (!bPurgePending)
        return;
    bPurgePending = false;
    purge();
}

void FontCache::purge()
{
    byText.clear();
    // Entries hold quads on the textures: they go first.
    entryList.deleteChildren();
    textureList.deleteChildren();
    textureCount = 0;
}

FontCacheEntry* FontCache::findText(const std::wstring& text)
{
    applyPendingPurge();
    auto it = byText.find(text);
    if (it == byText.end())
        return nullptr;
    // The index holds chain heads only, because index() is reached only for the first strip of a
    // chain.
    OVX_ASSERT_TEXT(it->second->bPrimaryLine, L"_o->bPrimaryLine");
    return it->second;
}

FontCacheEntry* FontCache::createCacheTexture()
{
    // With lineHeight 13 a texture holds 19 strips (247 rows), and its last 9 rows stay unused. A
    // lineHeight of 0, or one above 256, gives no strip and trips the assertion below.
    const int rows = lineHeight > 0 ? TEXTURE_SIZE / lineHeight : 0;
    auto* texture = new Texture(TEXTURE_SIZE, TEXTURE_SIZE, Texture::FLAG_KEEP_SOURCE);
    texture->name = format(L"FontCacheTex%s[%d]", name.c_str(), textureCount);
    textureList.addChild(texture);
    ++textureCount;
    MemoryImageFile* image = texture->getSavedSourceData();
    image->clear(nullptr, bClearWhite != 0);
    texture->copyImageData(*image, nullptr, nullptr);

    FontCacheEntry* result = nullptr;
    for (int i = 0; i < rows; ++i) {
        // IntRect takes left, top, bottom, right, so strip i covers rows i*lineHeight up to
        // (i+1)*lineHeight across the full width.
        auto* e = new FontCacheEntry(texture, {0, i * lineHeight, (i + 1) * lineHeight, TEXTURE_SIZE});
        entryList.addChild(e);
        if (!result)
            result = e;
    }
    OVX_ASSERT_TEXT(result != nullptr, L"result!=NULL");
    return result;
}

FontCacheEntry* FontCache::getFreeEntry()
{
    applyPendingPurge();
    const int now = ovx ? ovx->frameNumber : 0;
    for (ChildIterator it(&entryList); !it.done; it.step()) {
        auto* e = static_cast<FontCacheEntry*>(it.current);
        // With ttlFrames 2 at frame 100, a head last used in frame 98 is taken and one used in
        // frame 99 is kept. Strips inside a chain are skipped here and are freed together with
        // their head.
        if (e->bPrimaryLine && e->lastUsedFrame + ttlFrames <= now) {
            if (!e->text.empty()) {
                auto found = byText.find(e->text);
                // The index may already point at a newer chain for the same text, since index()
                // overwrites; in that case the newer chain keeps its entry.
                if (found != byText.end() && found->second == e)
                    byText.erase(found);
            }
            e->reset();
            return e;
        }
    }
    return createCacheTexture();
}

void FontCache::index(FontCacheEntry* first, const std::wstring& text)
{
    first->text = text;
    byText[text] = first;
}

FontCacheEntry* FontCache::nextEntry(FontCacheEntry*& first, FontCacheEntry* previous, const std::wstring& text)
{
    FontCacheEntry* e = getFreeEntry();
    if (previous) {
        previous->pNext = e;
        // Marking the strip as not a head keeps getFreeEntry from taking it out of its chain.
        e->bPrimaryLine = 0;
    } else {
        first = e;
        index(e, text);
    }
    return e;
}

FontCacheEntry* FontCache::addFromFontQuad(FontQuad& font, const std::wstring& text)
{
    FontCacheEntry* first = nullptr;
    FontCacheEntry* previous = nullptr;
    std::wstring rest = text;
    while (!rest.empty()) {
        // Each fill places at least one character, so rest shrinks every round; an empty text
        // builds no chain and returns null.
        FontCacheEntry* e = nextEntry(first, previous, text);
        const int n = e->fillCacheFromFontQuad(font, rest);
        rest.erase(0, static_cast<size_t>(n));
        previous = e;
    }
    return first;
}

FontCacheEntry* FontCache::addFromGDI(const uint8_t* coverage, const std::wstring& text, int width, int height)
{
    FontCacheEntry* first = nullptr;
    FontCacheEntry* previous = nullptr;
    for (int x = 0; x < width; x += STRIP_COLUMNS) {
        FontCacheEntry* e = nextEntry(first, previous, text);
        // A 600-pixel-wide image takes three strips, starting at columns 0, 254 and 508, and the
        // last is 92 wide; a width of 0 or less returns null.
        e->fillCacheFromGDI(coverage, width, height, {x, 0, height, std::min(x + STRIP_COLUMNS, width)});
        previous = e;
    }
    return first;
}
