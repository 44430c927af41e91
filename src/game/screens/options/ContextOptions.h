#pragma once
// The options hub, opened by the main menu: Gameplay, Controls, Graphics and
// Sound open their screens over it; Language (offered only when the
// installation does not fix the language) forgets the chosen language and
// restarts the program, which then asks for one. No entry leads to the
// network wizard or the help screen.
#include "game/screens/options/OptionsScreen.h"

class ContextOptions : public OptionsScreen {
public:
    ContextOptions();

    void tickContents(double time, double dt) override;

    // Items, polled in this order; languageItem is null when the language
    // is fixed.
    MenuItemButton* gameplayItem = nullptr;
    MenuItemButton* controlsItem = nullptr;
    MenuItemButton* graphicsItem = nullptr;
    MenuItemButton* soundItem = nullptr;
    MenuItemButton* languageItem = nullptr;
};
