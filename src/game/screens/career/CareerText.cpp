/*
 * Shared building blocks for the career screens. They cover the bottom row of Back and optional
 * arrow buttons, and resource and font lookups that return null rather than fail. They also make
 * titles shrunk to a width, framed panels, wrapped text blocks, and formatting for scores, flight
 * times and ratios.
 */
#include "game/screens/career/CareerText.h"

#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/FadingText.h"
#include "engine/present/FontQuad.h"
#include "engine/present/MultiLineText.h"
#include "engine/present/NinePatchFrame.h"
#include "engine/present/Quad.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/menu/ContextMenu.h"
#include "game/app/menu/MenuItemBack.h"
#include "game/app/menu/MenuItemButton.h"

#include <cmath>
#include <limits>

namespace career {

namespace {

constexpr int TITLE_FLAGS = 0x15;
constexpr int INSET_SIDE = 25;
constexpr int INSET_TOP = 50;
constexpr int INSET_BOTTOM = 25;
constexpr int BACK = 451;
constexpr float BUTTON_WIDTH = 160.0f;
constexpr float ARROW_WIDTH = 50.0f;

} // namespace

BottomRow addBottomRow(ContextMenu& screen, float arrowX)
{
    BottomRow row;
    const float y = -static_cast<float>(screen.topRowY);
    row.back = new MenuItemBack(Vector3(80.0f - static_cast<float>(screen.rightColumnX), y, 0.0f), languageText(BACK), L"");
    row.back->setWidth(BUTTON_WIDTH);
    screen.addItem(row.back);
    // A non-positive arrowX gives a row with Back alone.
    if (arrowX <= 0.0f)
        return row;
    // The arrows sit at -arrowX and +arrowX on Back's row.
    row.leftArrow = new MenuItemButton(Vector3(-arrowX, y, 0.0f), L"\x03", L"");
    row.leftArrow->setWidth(ARROW_WIDTH);
    screen.addItem(row.leftArrow);
    row.rightArrow = new MenuItemButton(Vector3(arrowX, y, 0.0f), L"\x04", L"");
    row.rightArrow->setWidth(ARROW_WIDTH);
    screen.addItem(row.rightArrow);
    return row;
}

Skin* findSkin(const std::wstring& key)
{
    if (!ovx || !ovx->pResourceManager)
        return nullptr;
    return dynamic_cast<Skin*>(ovx->pResourceManager->find(false, key));
}

FadingText* makeTitle(const std::wstring& text, float y)
{
    auto* title = new FadingText(Vector3(0.0f, y, 0.0f), text, findFont(L"fontLarge"), 0xFFFFFFFF);
    title->textFlags = TITLE_FLAGS;
    return title;
}

float fitToWidth(FadingText& text, float maxWidth)
{
    if (!text.font)
        return 1.0f;
    const float width = text.font->measureText(text.text, true, nullptr, 0).width;
    if (width <= maxWidth)
        return 1.0f;
    // Only ever shrinks: text 400 wide in 300 gets scale 0.75, while text 200 wide keeps 1.
    const float s = maxWidth / width;
    text.setScaleUniform(s);
    return s;
}

NinePatchFrame* makePanelFrame(const std::wstring& key, float width, float height)
{
    // A missing key or a skin that is not a Quad gives no frame, so callers must handle null.
    auto* source = dynamic_cast<Quad*>(findSkin(key));
    if (!source)
        return nullptr;
    auto* frame = new NinePatchFrame(source);
    frame->setInsets(INSET_SIDE, INSET_TOP, INSET_BOTTOM, INSET_SIDE);
    frame->setSize(width, height);
    return frame;
}

void addTextBlock(OvxBase& parent, const wchar_t* fontName, const std::wstring& text, const Vector3& at, int flags,
                  int spacing)
{
    FontQuad* font = findFont(fontName);
    if (!font)
        return;
    // A prototype on the stack carries the position, font, colour and flags; MultiLineText is
    // built from it before the prototype goes out of scope.
    FadingText prototype(at, text, font, PANEL_TEXT_COLOUR);
    prototype.bShadow = 0;
    prototype.textFlags = flags;
    parent.addChild(new MultiLineText(prototype, PANEL_TEXT_WIDTH, spacing));
}

// For example, billions 2 and score 345 pass 2000000345 to the grouping formatter.
std::wstring formatCareerScore(int32_t score, int32_t billions)
{
    // Both parts fit one int64 whatever they hold: |billions| x 10^9 stays
    // below 2.2 x 10^18.
    return formatNumberGrouped64(int64_t{billions} * 1000000000 + score);
}

std::wstring formatFlightTime(double seconds)
{
    constexpr double LIMIT = 9.2e18; // below the largest int64
    int64_t s = 0;
    // Huge times saturate instead of overflowing the cast; negative times and NaN show as
    // 00:00:00.
    if (seconds >= LIMIT)
        s = std::numeric_limits<int64_t>::max();
    else if (seconds > 0.0) // also false for a time that is not a number
        s = static_cast<int64_t>(seconds);
    // Hours are not wrapped: 90061 s shows as 25:01:01.
    return format(L"%02lld:%02lld:%02lld", static_cast<long long>(s / 3600), static_cast<long long>(s / 60 % 60),
                  static_cast<long long>(s % 60));
}

std::wstring formatRatio(int32_t a, int32_t b)
{
    float v = 0.0f;
    // A zero or negative denominator shows 0.00%; 1 of 3 gives 33.33%.
    if (b > 0) {
        const float ratio = static_cast<float>(a) / static_cast<float>(b);
        v = ratio * 100.0f;
    }
    return format(L"%.2lf%%", static_cast<double>(v));
}

} // namespace career
