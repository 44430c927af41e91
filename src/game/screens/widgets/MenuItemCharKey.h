#pragma once
// A key of an on-screen keyboard: a click types its character into the
// owning screen's input slot (8 is Backspace; the screen decides what that
// means), which the screen reads and clears in its own tick.
#include "game/app/menu/MenuItemButton.h"

class MenuItemCharKey : public MenuItemButton {
public:
    // `target` is not owned and must outlive the item.
    MenuItemCharKey(const Vector3& position, wchar_t* target, wchar_t character, const std::wstring& caption,
                    const std::wstring& helpText);

    void onClick() override;

    wchar_t character;
    wchar_t* target;
};
