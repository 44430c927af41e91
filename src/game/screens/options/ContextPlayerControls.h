#pragma once
// Player 1's controls: seven key-binding rows (the four directions, primary
// fire, satellite fire and missile) and, beside the three fire rows, which
// mouse button fires each.
#include "game/screens/options/OptionsScreen.h"

class MenuItemKeyBinding;
class MenuItemSelector;

class ContextPlayerControls : public OptionsScreen {
public:
    static constexpr int NUMROWS = 7;

    ContextPlayerControls();

    MenuItemKeyBinding* bindingItems[NUMROWS] = {}; // top to bottom
    MenuItemSelector* mouseItems[3] = {};           // fire, satellite, missile
};
