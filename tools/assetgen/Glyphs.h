#pragma once
// The glyph pages of the bitmap fonts, rendered with FreeType: one frame per
// byte of a code page, in byte order, laid out in rows on pages of at most
// MAX_PAGE_SIDE pixels a side. Every frame is a cell of the font's height
// (the capitals' top `capTop` pixels below the cell's top) and as wide as
// the glyph's advance, except the accents that composite letters raise over
// their base: those are cut to their ink so that the font can stack them.
// Glyphs are white with their coverage as alpha; an outline font has a dark
// rim one pixel wide around every glyph.
#include "Sprites.h"

#include <string>
#include <vector>

namespace assetgen {

struct ManifestEntry;

struct GlyphPage {
    std::string path; // gfx/font/<code page>/<folder>-<n>.tga
    SpriteSheet sheet;
};

constexpr int MAX_PAGE_SIDE = 256;

// The pages of one font entry in one code page ("1250", "1251", "1252",
// "1253" or "1255"). A "firstpage" font gets all its glyphs on one page.
// False with a message when a face cannot be read, the code page is unknown
// or the glyphs do not fit.
[[nodiscard]] bool drawGlyphPages(const ManifestEntry& font, const std::string& codePage, std::vector<GlyphPage>& out,
                                  std::string& error);

} // namespace assetgen
