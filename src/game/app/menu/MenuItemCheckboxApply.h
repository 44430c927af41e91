#pragma once
// A check box whose toggle applies the settings to the engine at once; it
// neither sets bClicked nor plays a sound.
#include "game/app/menu/MenuItemCheckbox.h"

class MenuItemCheckboxApply : public MenuItemCheckbox {
public:
    using MenuItemCheckbox::MenuItemCheckbox;

    void onClick() override;

    // What applying means; by default GlobalGame::applySettings keeping the
    // window's size. Tests replace it.
    static void (*applySettings)();
};
