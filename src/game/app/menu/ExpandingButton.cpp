/*
 * While closed, each tick tests the enclosing screen's pointer against the skin's box and eases
 * hoverLevel toward the hover state. The button opens when keyboard mode is on or a pointer goes
 * down over it. Opening moves it to openY and grows the owned frame to expandedHeight. Once open,
 * tick and render hand over to the children. render draws the caption near the top in both states,
 * but the arrow, tinted by hoverLevel, only while closed.
 */
#include "game/app/menu/ExpandingButton.h"

#include "engine/core/Ovx.h"
#include "engine/present/Context.h"
#include "engine/present/FontQuad.h"
#include "engine/present/OvxInput.h"
#include "engine/present/Skin.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/menu/ContextMenu.h"
#include "game/app/menu/WidgetFrame.h"
#include "lang/Language.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double HOVER_RATE = 4.0; // per second
constexpr wchar_t ARROW = 11;      // the font's arrow glyph

} // namespace

ExpandingButton::ExpandingButton(const Vector3& position_, const std::wstring& caption_, float expandedHeight_,
                                 bool bAlternate, float width)
    : caption(caption_), expandedHeight(expandedHeight_), openY(position_.y)
{
    position = position_;
    if (ovx && ovx->pLanguage && ovx->pLanguage->isRightToLeft())
        position.x = -position.x;
    // While closed, its top edge meets the open panel's: openY 0 and expandedHeight 300 give y =
    // 125, a top edge of 150 in both states.
    position.y = openY + expandedHeight * 0.5f - CLOSED_HEIGHT / 2;
    bOwnsSkin = true;
    setQuad(makeWidgetFrame(bAlternate, width, CLOSED_HEIGHT));
}

void ExpandingButton::tick(double time_, double dt_)
{
    if (bExpanded) {
        OvxBase::tick(time_, dt_);
        return;
    }
    const auto* s = static_cast<Context*>(findAncestorOfKind(&Context::classRecord));
    bHover = false;
    if (s && pSkin) {
        const float x = s->pointer.x - position.x, y = s->pointer.y - position.y;
        bHover = std::fabs(x) < pSkin->skinWidth / 2 && std::fabs(y) < pSkin->skinHeight / 2;
    }
    // At 4 per second, a full fade takes 0.25 s.
    hoverLevel = std::clamp(hoverLevel + (bHover ? HOVER_RATE : -HOVER_RATE) * dt_, 0.0, 1.0);
    const OvxInput* in = ovx ? ovx->pOvxInput : nullptr;
    // In keyboard mode it opens on its first closed tick.
    if (ContextMenu::menuNavigationMode == ContextMenu::MODE_KEYBOARD || (bHover && in && in->anyPointerDown())) {
        bExpanded = true;
        position.y = openY;
        resizeWidgetFrame(pSkin, pSkin ? pSkin->skinWidth : 0.0f, expandedHeight);
        update();
    }
}

void ExpandingButton::render()
{
    Renderable::render();
    if (bHidden || !pSkin)
        return;
    FontQuad* medium = findFont(L"fontMedium");
    const float hw = pSkin->skinWidth / 2, hh = pSkin->skinHeight / 2;
    if (medium)
        medium->drawTextAt(position.x, position.y + hh - 25.0f, position.z, CAPTION_COLOUR, FontQuad::FLAG_CENTER,
                           caption);
    if (bExpanded) {
        OvxBase::render();
        return;
    }
    if (!medium)
        return;
    uint32_t colour = 0;
    // Each byte is mixed separately; hoverLevel 0.5 gives each channel the truncated midpoint.
    for (int shift = 0; shift < 32; shift += 8) {
        const double from = (CAPTION_COLOUR >> shift) & 0xFF, to = (ARROW_HOT_COLOUR >> shift) & 0xFF;
        colour |= static_cast<uint32_t>(from + (to - from) * hoverLevel) << shift;
    }
    medium->drawTextAt(position.x + hw - 25.0f, position.y + hh - 25.0f, position.z, colour,
                       FontQuad::FLAG_RIGHT | FontQuad::FLAG_RAISE_HALF, std::wstring(1, ARROW));
}
