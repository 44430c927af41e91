#pragma once
// A button that ends the program and leaves an address behind: the program
// opens it (in the user's browser) once the window, the application and the
// engine are gone.
#include "game/app/menu/MenuItemButton.h"

#include <string>

class MenuItemLink : public MenuItemButton {
public:
    using MenuItemButton::MenuItemButton;

    // The flag and the sound, then the address into the application's exit
    // address and the screen stack's quit flag.
    void onClick() override;

    std::wstring target; // set by the screen that makes the link
};
