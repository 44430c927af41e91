#pragma once
// Graphics options: the detail level, written as it changes and applied by
// the next settings application (leaving applies nothing), and the button to
// the advanced display options.
#include "game/screens/options/OptionsScreen.h"

class MenuItemSelector;

class ContextGraphicsOptions : public OptionsScreen {
public:
    ContextGraphicsOptions();

    void tickContents(double time, double dt) override;

    MenuItemSelector* detailItem = nullptr;
    MenuItemButton* advancedItem = nullptr;
};
