#pragma once
// The controls hub: Touchscreen, Keyboard and Player Controls open their
// screens over it.
#include "game/screens/options/OptionsScreen.h"

class ContextControls : public OptionsScreen {
public:
    ContextControls();

    void tickContents(double time, double dt) override;

    MenuItemButton* touchscreenItem = nullptr;
    MenuItemButton* keyboardItem = nullptr;
    MenuItemButton* playerControlsItem = nullptr;
};
