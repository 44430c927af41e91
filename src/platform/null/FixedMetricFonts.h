#pragma once
// System fonts for tests: every face has the same fixed metrics, so texts
// measure and draw predictably. Each character advances cellHeight / 2 pixels
// (at least 1); its ink is a solid box over its advance less one column, from
// row 1 to the row above the cell's last. 'j' reaches 2 pixels left of its
// start and 'f' 2 pixels right of its end, as such glyphs do in real faces.
// The space has no ink. The ascent is 4/5 of the cell.
#include "platform/SystemFonts.h"

namespace platform {

class FixedMetricFonts : public SystemFonts {
public:
    static constexpr int OVERHANG = 2;

    TextExtent measure(const std::wstring& face, int cellHeight, std::wstring_view text) override;
    bool render(const std::wstring& face, int cellHeight, std::wstring_view text, int penX, int width, int height,
                std::vector<uint8_t>& coverage) override;
    std::string describeFace(const std::wstring& face) override;

    static int advanceOf(int cellHeight) { return cellHeight / 2 > 0 ? cellHeight / 2 : 1; }

    int renders = 0;            // render calls so far
    std::wstring lastRendered;  // the text of the last one
};

} // namespace platform
