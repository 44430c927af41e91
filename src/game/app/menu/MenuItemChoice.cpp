/*
 * Ties one value to an int setting: clicking stores the value, and render draws the check mark
 * while the setting equals it.
 */
#include "game/app/menu/MenuItemChoice.h"

#include "game/app/menu/ContextMenu.h"

MenuItemChoice::MenuItemChoice(const Vector3& position_, const std::wstring& caption_, const std::wstring& helpText_,
                               int32_t* setting_, int32_t value_)
    : MenuItemButton(position_, caption_, helpText_), setting(setting_), value(value_)
{
    setWidth(50.0f);
    // The caption is placed by the menu's end anchor instead of being centred as on a plain
    // button.
    captionLocation = ContextMenu::anchorEnd;
}

void MenuItemChoice::render()
{
    MenuItemButton::render();
    // Several choices can share one setting, and only the one whose value it holds draws the mark.
    if (!bHidden && setting && *setting == value)
        drawGlyph(L'\x01');
}

void MenuItemChoice::onClick()
{
    // The base click runs first (bClicked and sound), then the value is stored; a null setting
    // only clicks.
    MenuItemButton::onClick();
    if (setting)
        *setting = value;
}
