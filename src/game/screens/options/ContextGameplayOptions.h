#pragma once
// Gameplay options: in-game help, the wingman and satellite auto-fire, each a
// check box that writes its setting as it toggles.
#include "game/screens/options/OptionsScreen.h"

class MenuItemCheckbox;

class ContextGameplayOptions : public OptionsScreen {
public:
    ContextGameplayOptions();

    MenuItemCheckbox* inGameHelpItem = nullptr;
    MenuItemCheckbox* wingmanItem = nullptr;
    MenuItemCheckbox* satelliteAutoFireItem = nullptr;
};
