#pragma once
// System fonts service: measures and rasterises a line of text in a face the
// system has, named as the game names it ("Arial", "Impact"). The result is an
// 8-bit coverage image (0 nothing, 255 fully covered), which the engine copies
// into the alpha of its font cache.
//
// Sizes are cell heights in pixels: the line from the top of the tallest
// ascender to the bottom of the lowest descender, the way the game asks for a
// font "12 pixels high". The baseline lies `ascent` pixels below the top.
//
// One service is installed for the process (the program installs the real
// one, tests a fake); without one, texts measure as empty and draw nothing.
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct TextExtent {
    int width = 0;  // sum of the advances, pixels
    int height = 0; // the cell height
    int ascent = 0; // top of the cell to the baseline
    // How far the first glyph's ink reaches left of the start of the line,
    // and the last glyph's ink right of the end of the advances; 0 when the
    // ink stays inside.
    int leftOverhang = 0;
    int rightOverhang = 0;
};

class SystemFonts {
public:
    virtual ~SystemFonts() = default;

    virtual TextExtent measure(const std::wstring& face, int cellHeight, std::wstring_view text) = 0;
    // Draws `text` white-on-nothing into `coverage` (width x height bytes,
    // rows top-down, left as it is where no glyph falls), with the pen
    // starting at (penX, the baseline). Ink outside the image is clipped.
    // False when the face cannot be used at all.
    virtual bool render(const std::wstring& face, int cellHeight, std::wstring_view text, int penX, int width,
                        int height, std::vector<uint8_t>& coverage) = 0;
    // The file of the face that `face` resolves to, for the log; "" for none.
    virtual std::string describeFace(const std::wstring& face) = 0;
};

// Installs the process's service (null uninstalls it); the previous one is
// deleted.
void installSystemFonts(std::unique_ptr<SystemFonts> fonts);
// The installed service, or null.
SystemFonts* systemFonts();

// FreeType rasterising faces matched through fontconfig (library
// platform_fonts). "Arial" resolves to a metric-compatible free face where
// one is installed, else DejaVu Sans; "Impact" to a condensed bold sans
// (DejaVu Sans Condensed Bold). Characters that face lacks (Greek, Cyrillic,
// Hebrew...) come from the first installed face that has them. Null when
// FreeType or fontconfig cannot start.
std::unique_ptr<SystemFonts> createFreeTypeFonts();

} // namespace platform
