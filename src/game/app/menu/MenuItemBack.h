#pragma once
// The button that closes the top screen of the screen stack.
#include "game/app/menu/MenuItemButton.h"

class MenuItemBack : public MenuItemButton {
public:
    using MenuItemButton::MenuItemButton;

    void onClick() override;
};
