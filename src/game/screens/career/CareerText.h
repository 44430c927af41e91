#pragma once
// Pieces the career screens share: their titles, the panels' frames and
// text blocks, and the number formats of the career record.
#include "engine/present/Math3D.h"

#include <cstdint>
#include <string>

class ContextMenu;
class FadingText;
class MenuItemBack;
class MenuItemButton;
class NinePatchFrame;
class OvxBase;
class Skin;

namespace career {

// The panels' text colour.
constexpr uint32_t PANEL_TEXT_COLOUR = 0xFFFFBC00;
constexpr int PANEL_TEXT_WIDTH = 220;

// The sprite frame registered under `key` ("medals:3"); null when there is
// none.
Skin* findSkin(const std::wstring& key);
// A screen title: "fontLarge", white, centred on (0, y).
FadingText* makeTitle(const std::wstring& text, float y);
// The bottom row of a career screen: Back in the left column and, for a
// strip, its two arrows at -arrowX and arrowX. Menu items mirror their own
// x in a right-to-left language, so these are the left-to-right places.
struct BottomRow {
    MenuItemBack* back = nullptr;
    MenuItemButton* leftArrow = nullptr;
    MenuItemButton* rightArrow = nullptr;
};
BottomRow addBottomRow(ContextMenu& screen, float arrowX = 0.0f);
// Shrinks a text wider than maxWidth to fit it; returns the scale.
float fitToWidth(FadingText& text, float maxWidth);
// A panel frame of the sprite `key` with the panels' insets (25 at the
// sides and bottom, 50 at the top); null when the sprite is not there.
NinePatchFrame* makePanelFrame(const std::wstring& key, float width, float height);
// A block of panel text wrapped to 220 units, in the panels' colour without
// a shadow, appended to `parent`; nothing without the font. A negative
// spacing is the font's height.
void addTextBlock(OvxBase& parent, const wchar_t* font, const std::wstring& text, const Vector3& at, int flags,
                  int spacing);

// The career score: whole billions and the rest below one billion, as one
// grouped 64-bit number (1 and 234,567,890 give "1,234,567,890").
std::wstring formatCareerScore(int32_t score, int32_t billions);
// Whole seconds as "hh:mm:ss", the hours unwrapped; a negative or unusable
// time shows 00:00:00, and a huge one is held at the largest 64-bit count.
std::wstring formatFlightTime(double seconds);
// a / b as a percentage with two decimals ("87.50%"); 0.00% when b is 0 or
// less. Computed in single precision.
std::wstring formatRatio(int32_t a, int32_t b);

} // namespace career
