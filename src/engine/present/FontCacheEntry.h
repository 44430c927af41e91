#pragma once
// One strip of a font cache texture: a line of rendered text (or the next
// 254 columns of a longer one) and the quad that shows it. A text wider than
// a strip is a chain of entries; the first holds the whole text and is the
// one the cache finds and recycles.
#include "engine/core/OvxBase.h"
#include "engine/present/IntRect.h"

#include <cstdint>
#include <string>

class FontQuad;
class Quad;
class Renderable;
class Texture;

class FontCacheEntry : public OvxBase {
    OVX_DECLARE_CLASS();

public:
    // A quad on `texture` showing the strip `bounds` (texture pixels).
    FontCacheEntry(Texture* texture, const IntRect& bounds);
    ~FontCacheEntry() override;

    // Frees the entry and the rest of its chain: the strip is cleared to
    // transparent white in the texture's kept image.
    void reset();
    // Places as many characters of `text` as fit, from one pixel in; the
    // count placed (at least 1).
    int fillCacheFromFontQuad(FontQuad& font, const std::wstring& text);
    // Copies the columns `source` of a coverage image (width x height bytes,
    // rows top-down) into the strip's alpha, one column of its neighbours on
    // each side for filtering.
    void fillCacheFromGDI(const uint8_t* coverage, int width, int height, const IntRect& source);
    // Draws the quad at the node's transform in its colour.
    void draw(Renderable& node);

    uint8_t bPrimaryLine = 1; // first of its chain (or free); 0 for the rest of a chain
    FontCacheEntry* pNext = nullptr;
    int lastUsedFrame = -999; // engine frame of the last fill or draw
    std::wstring text;        // the whole text; in the first entry of a chain only
    Quad* pQuad = nullptr;    // owned
    IntRect cacheBounds;

private:
    void uploadStrip();
};
