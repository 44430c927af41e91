/*
 * Implements test fonts whose metrics depend only on the cell height, never the face. measure()
 * derives extents from the character count and the first and last characters, and render() stamps
 * a solid box per character into the caller's coverage buffer.
 */
#include "platform/null/FixedMetricFonts.h"

#include <algorithm>

namespace platform {

TextExtent FixedMetricFonts::measure(const std::wstring&, int cellHeight, std::wstring_view text)
{
    TextExtent e;
    e.height = cellHeight;
    e.ascent = cellHeight * 4 / 5;
    // Cell height 20 gives an advance of 10, so "jf" is 20 wide, has an ascent of 16 and overhangs
    // 2 pixels on each side.
    e.width = advanceOf(cellHeight) * static_cast<int>(text.size());
    if (!text.empty() && text.front() == L'j')
        e.leftOverhang = OVERHANG;
    if (!text.empty() && text.back() == L'f')
        e.rightOverhang = OVERHANG;
    return e;
}

bool FixedMetricFonts::render(const std::wstring&, int cellHeight, std::wstring_view text, int penX, int width,
                              int height, std::vector<uint8_t>& coverage)
{
    // Counted and remembered before the checks, so a rejected call still shows up.
    ++renders;
    lastRendered = std::wstring(text);
    if (width <= 0 || height <= 0 || coverage.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return false;
    const int advance = advanceOf(cellHeight);
    int pen = penX;
    for (wchar_t c : text) {
        if (c != L' ') {
            const int x0 = pen - (c == L'j' ? OVERHANG : 0);
            const int x1 = pen + advance - 1 + (c == L'f' ? OVERHANG : 0);
            for (int y = 1; y < std::min(cellHeight - 1, height); ++y)
                for (int x = std::max(x0, 0); x < std::min(x1, width); ++x)
                    coverage[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = 255;
        }
        pen += advance;
    }
    return true;
}

std::string FixedMetricFonts::describeFace(const std::wstring&)
{
    return "fixed metrics";
}

} // namespace platform
