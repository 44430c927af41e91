#pragma once
// Keyboard options: the sensitivity of the ship's keyboard steering, and the
// two keys that cannot be changed (the in-game menu's Escape and the
// emergency stop), shown on disabled items.
#include "game/screens/options/OptionsScreen.h"

class MenuItem;
class MenuItemSelector;

class ContextKeyboard : public OptionsScreen {
public:
    static constexpr uint32_t FIXED_KEY_COLOUR = 0xFFD79F02;

    ContextKeyboard();

    MenuItemSelector* sensitivityItem = nullptr;
    MenuItem* inGameMenuItem = nullptr;
    MenuItem* emergencyItem = nullptr;
    FadingText* inGameMenuKey = nullptr; // plain children over the items
    FadingText* emergencyKey = nullptr;
};
