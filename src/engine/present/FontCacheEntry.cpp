/*
 * Fills, draws and frees one cache strip. Both fill paths write the strip in the texture's kept
 * image and point the quad's texture rectangle at the part written, which starts one pixel in from
 * the strip's left. They then upload only the strip's rectangle to the texture. Filling and
 * drawing both stamp lastUsedFrame, which the cache compares with ttlFrames to decide when a chain
 * head may be recycled.
 */
#include "engine/present/FontCacheEntry.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/RuntimeClass.h"
#include "engine/present/FontQuad.h"
#include "engine/present/IntPoint.h"
#include "engine/present/MemoryImageFile.h"
#include "engine/present/Quad.h"
#include "engine/present/Renderable.h"
#include "engine/present/Texture.h"

#include <algorithm>

OVX_DEFINE_CLASS_NO_FACTORY(FontCacheEntry, OvxBase)

namespace {

int frameNumber()
{
    return ovx ? ovx->frameNumber : 0;
}

} // namespace

FontCacheEntry::FontCacheEntry(Texture* texture, const IntRect& bounds) : cacheBounds(bounds)
{
    pQuad = new Quad();
    pQuad->texture = texture;
    pQuad->setTextureRect(bounds);
}

FontCacheEntry::~FontCacheEntry()
{
    if (pQuad)
        pQuad->destroy();
    pQuad = nullptr;
}

void FontCacheEntry::reset()
{
    // The chain is freed whole; walking it keeps deep chains off the stack.
    for (FontCacheEntry* e = this; e;) {
        // When a texture has no kept image, only the entry's fields are reset.
        if (MemoryImageFile* image = e->pQuad->texture->getSavedSourceData())
            image->clear(&e->cacheBounds, true);
        e->text.clear();
        e->bPrimaryLine = 1;
        // A value of -999 makes the entry free at once from frame 0 on, as long as ttlFrames does
        // not exceed 999.
        e->lastUsedFrame = -999;
        FontCacheEntry* next = e->pNext;
        e->pNext = nullptr;
        e = next;
    }
}

void FontCacheEntry::uploadStrip()
{
    Texture* t = pQuad->texture;
    t->copyImageData(*t->getSavedSourceData(), &cacheBounds, nullptr);
}

int FontCacheEntry::fillCacheFromFontQuad(FontQuad& font, const std::wstring& s)
{
    lastUsedFrame = frameNumber();
    MemoryImageFile* dest = pQuad->texture->getSavedSourceData();
    dest->clear(&cacheBounds, font.bCacheWhite != 0);

    int pen = cacheBounds.left + 1;
    int numCharsBlitted = 0;
    for (wchar_t c : s) {
        const FontQuad::Glyph& g = font.findGlyph(c);
        const int advance = font.advanceOf(g);
        // A negative spacing must not let the glyph itself leave the strip.
        if (pen + g.spacing + advance >= cacheBounds.right - 1 || pen + advance > cacheBounds.right)
            break;
        // Glyphs without a quad use up their advance but blit nothing.
        if (g.pBaseQuad) {
            Texture* page = g.pBaseQuad->texture;
            const IntRect& r = g.pBaseQuad->pixelRect;
            // A glyph taller than the strip is cut at its foot.
            const IntRect from{r.left, r.top, r.top + std::min(r.height(), cacheBounds.height()), r.right};
            const IntPoint to{pen, cacheBounds.top};
            dest->blit(*page->getSavedSourceData(), &from, &to);
        }
        ++numCharsBlitted;
        pen += g.spacing + advance;
    }
    OVX_ASSERT_TEXT(numCharsBlitted > 0, L"numCharsBlitted>0");

    pQuad->setTextureRect(
        {cacheBounds.left + 1, cacheBounds.top, cacheBounds.top + font.fontHeightRaw, std::max(pen, cacheBounds.left + 1)});
    pQuad->setOrigin(7);
    uploadStrip();
    return numCharsBlitted;
}

void FontCacheEntry::fillCacheFromGDI(const uint8_t* coverage, int width, int height, const IntRect& source)
{
    lastUsedFrame = frameNumber();
    MemoryImageFile* dest = pQuad->texture->getSavedSourceData();
    OVX_ASSERT_TEXT(dest != nullptr, L"pDestMIF!=NULL");

    // One extra column is copied on each side when the image has it, and pixel source.left always
    // lands at cacheBounds.left + 1. For columns 254 to 508 of a 600-wide image, fromX is 253, toX
    // is the strip's left and loopWidth is 256. For columns 0 to 254, fromX is 0, toX is left + 1
    // and loopWidth is 255.
    const int fromX = source.left >= 1 ? source.left - 1 : source.left;
    const int toX = source.left >= 1 ? cacheBounds.left : cacheBounds.left + 1;
    const int endX = source.right < width ? source.right + 1 : source.right;
    const int loopWidth = endX - fromX;
    const int loopHeight = source.bottom - source.top;
    OVX_ASSERT_TEXT(loopWidth <= cacheBounds.width(), L"loopWidth<=cacheBounds.width()");
    OVX_ASSERT_TEXT(loopHeight <= cacheBounds.height(), L"loopHeight<=cacheBounds.height()");
    (void)height;

    for (int y = 0; y < loopHeight; ++y) {
        const uint8_t* row = coverage + static_cast<size_t>(source.top + y) * static_cast<size_t>(width);
        for (int x = 0; x < loopWidth; ++x) {
            // Only the alpha: the colour stays the strip's clear colour.
            uint32_t& p = dest->pixel(toX + x, cacheBounds.top + y);
            p = (p & 0x00FFFFFFu) | static_cast<uint32_t>(row[fromX + x]) << 24;
        }
    }

    const int left = cacheBounds.left + 1;
    // The quad shows only the source's own columns; the neighbour columns stay outside it.
    pQuad->setTextureRect({left, cacheBounds.top, cacheBounds.top + loopHeight, left + source.width()});
    pQuad->setOrigin(7);
    uploadStrip();
}

void FontCacheEntry::draw(Renderable& node)
{
    Renderable temp;
    temp.color = node.color;
    temp.pSkin = pQuad;
    temp.postMatrix = node.worldMatrix;
    temp.bSkipVisibility = true;
    temp.update();
    temp.render();
    // The frame is stamped after rendering, so drawing a chain each frame keeps its head from
    // being recycled.
    lastUsedFrame = frameNumber();
}
