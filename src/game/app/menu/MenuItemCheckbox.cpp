/*
 * Binds a check box to an outside bool: a press while the item is hovered flips the bool and calls
 * onClick, and render draws check-mark glyph 1 while the bool is true.
 */
#include "game/app/menu/MenuItemCheckbox.h"

#include "engine/core/Ovx.h"
#include "engine/present/OvxInput.h"

MenuItemCheckbox::MenuItemCheckbox(const Vector3& position_, bool* value_, const std::wstring& caption_,
                                   const std::wstring& helpText_)
    : MenuItem(position_, caption_, helpText_), value(value_)
{
    setWidth(50.0f);
}

void MenuItemCheckbox::tick(double time_, double dt_)
{
    MenuItem::tick(time_, dt_);
    const OvxInput* in = ovx ? ovx->pOvxInput : nullptr;
    // Nothing toggles when the item is disabled, there is no input, or the bound pointer is null.
    if (bHover && !bDisabled && in && in->anyPointerDown() && value) {
        *value = !*value;
        onClick();
    }
}

void MenuItemCheckbox::render()
{
    MenuItem::render();
    // The glyph is drawn over the frame, after the base render.
    if (!bHidden && value && *value)
        drawGlyph(L'\x01');
}
