/*
 * Stores the character and the slot pointer. onClick runs the base item click, then writes the
 * character into the slot.
 */
#include "game/screens/widgets/MenuItemCharKey.h"

MenuItemCharKey::MenuItemCharKey(const Vector3& position_, wchar_t* target_, wchar_t character_,
                                 const std::wstring& caption_, const std::wstring& helpText_)
    : MenuItemButton(position_, caption_, helpText_), character(character_), target(target_)
{
}

void MenuItemCharKey::onClick()
{
    // The button's click: the flag and the sound.
    MenuItem::onClick();
    // With a null slot the key gives a plain click.
    if (target)
        *target = character;
}
