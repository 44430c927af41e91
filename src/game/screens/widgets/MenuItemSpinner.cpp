/*
 * Turns pointer presses into steps of an integer held by pointer, and draws the arrows and the
 * value. tick runs the base item's tick, then checks each arrow point against the screen pointer,
 * steps and clamps the value, and clicks the item. Glyphs stand 9 units further out than the press
 * points. contentNode is shared scratch state: render and drawCentred overwrite its position,
 * rotation, scale and colour before each draw.
 */
#include "game/screens/widgets/MenuItemSpinner.h"

#include "engine/core/Ovx.h"
#include "engine/core/SystemUtils.h"
#include "engine/present/Context.h"
#include "engine/present/FontQuad.h"
#include "engine/present/OvxInput.h"
#include "game/app/menu/ContextMenu.h"

#include <algorithm>

namespace {

constexpr float ARROW_INSET = 24.0f;     // the press points, inside the frame's ends
constexpr float GLYPH_INSET = 15.0f;     // where the arrow glyphs stand
// Compared with squared distances, so no square root is taken; a point exactly 50 units away does
// not count.
constexpr float PRESS_RADIUS_SQ = 2500.0f; // 50 units
constexpr int CENTRED = 0x14;
constexpr int LEFT_EDGE = 0x12;
constexpr int RIGHT_EDGE = 0x18;

bool rightToLeft()
{
    return ContextMenu::readingSign < 0.0f;
}

} // namespace

MenuItemSpinner::MenuItemSpinner(const Vector3& position_, int32_t* value_, int32_t minValue_, int32_t maxValue_,
                                 int32_t step_, const std::wstring& caption_, const std::wstring& helpText_)
    : MenuItem(position_, caption_, helpText_), value(value_), minValue(minValue_), maxValue(maxValue_),
      step(step_)
{
}

float MenuItemSpinner::arrowOffset() const
{
    // Example: a frame 300 wide puts the press points at local x = -126 and +126.
    return frameWidth() / 2.0f - ARROW_INSET;
}

bool MenuItemSpinner::leftArrowShown() const
{
    return rightToLeft() ? *value < maxValue : *value > minValue;
}

bool MenuItemSpinner::rightArrowShown() const
{
    return rightToLeft() ? *value > minValue : *value < maxValue;
}

void MenuItemSpinner::tick(double time_, double dt_)
{
    MenuItem::tick(time_, dt_);
    const OvxInput* in = ovx ? ovx->pOvxInput : nullptr;
    Context* s = screen();
    if (bDisabled || !bHover || !in || !in->anyPointerDown() || !s)
        return;
    // sign decides which point decreases: left to right, a press near -w takes step off; right to
    // left it adds it. Example: value 5, step 2, range 0 to 10: a left press gives 3, or 7 right
    // to left; 9 plus 2 clamps to 10.
    const float sign = rightToLeft() ? -1.0f : 1.0f;
    const float w = arrowOffset();
    auto near = [&](float localX) {
        // The point goes through the item's transform, so rotation and scale move it; only x and y
        // are compared.
        const Vector3 p = local2world(Vector3(localX, 0.0f, 0.0f));
        const float dx = p.x - s->pointer.x, dy = p.y - s->pointer.y;
        return dx * dx + dy * dy < PRESS_RADIUS_SQ;
    };
    if (near(-w))
        *value -= static_cast<int32_t>(sign) * step;
    if (near(w))
        *value += static_cast<int32_t>(sign) * step;
    if (*value < minValue)
        *value = minValue;
    if (*value > maxValue)
        *value = maxValue;
    // Runs on every tick that passes the guard above, also when neither point was near.
    onClick();
}

void MenuItemSpinner::render()
{
    MenuItem::render();
    if (bHidden || bDisabled || !font)
        return;
    const OvxInput* in = ovx ? ovx->pOvxInput : nullptr;
    const uint32_t base = in && in->inputMode == OvxInput::INPUT_TOUCH ? normalColour : highlightColour;
    // highlightLevel 0.5 gives alpha 127, because the cast truncates 127.5; the base colour's own
    // alpha byte is dropped.
    const auto alpha = static_cast<uint32_t>(255.0 * std::clamp(highlightLevel, 0.0, 1.0));
    contentNode.rotation = rotation;
    contentNode.scale = scale;
    contentNode.color = (base & 0x00FFFFFFu) | alpha << 24;
    const float reach = frameWidth() / 2.0f - GLYPH_INSET;
    if (leftArrowShown()) {
        contentNode.position = Vector3(position.x - reach, position.y, position.z);
        contentNode.update();
        font->drawText(contentNode, LEFT_EDGE, std::wstring(1, LEFT_ARROW));
    }
    if (rightArrowShown()) {
        contentNode.position = Vector3(position.x + reach, position.y, position.z);
        contentNode.update();
        font->drawText(contentNode, RIGHT_EDGE, std::wstring(1, RIGHT_ARROW));
    }
}

void MenuItemSpinner::getNavigationPoint(Vector3& out, int i)
{
    // Any i other than 0 or 1 gets endMarker(); 0 is the left point and 1 the right, whatever the
    // reading direction.
    if (i != 0 && i != 1) {
        out = endMarker();
        return;
    }
    const float w = arrowOffset();
    const Vector3 at(position.x + (i == 0 ? -w : w), position.y, position.z);
    Context* s = screen();
    out = s ? ContextMenu::worldToPointer(*s, at) : at;
}

void MenuItemSpinner::drawCentred(const Vector3& at, const std::wstring& text, float fit)
{
    if (!font)
        return;
    contentNode.position = at;
    contentNode.rotation = rotation;
    // fit scales x and y only; z keeps the item's scale.
    contentNode.scale = Vector3(scale.x * fit, scale.y * fit, scale.z);
    contentNode.color = captionColour;
    contentNode.update();
    if (bShadow)
        font->drawShadowedText(contentNode, CENTRED, Vector3(0.0f, -4.0f, 0.0f), SHADOW_COLOUR, text);
    else
        font->drawText(contentNode, CENTRED, text);
}

void MenuItemSpinner::renderExtra(const Vector3& at)
{
    drawCentred(at, format(L"%d", *value), 1.0f);
}
