#pragma once
// Touch-screen options: how the ship follows a finger, how it fires and how
// strongly dragging moves it. Under the first two selectors a short
// description of the chosen method and firing mode, rebuilt whenever either
// selector is pressed.
#include "game/screens/options/OptionsScreen.h"

class MenuItemSelector;
class OvxBase;

class ContextTouchscreen : public OptionsScreen {
public:
    ContextTouchscreen();

    void tickContents(double time, double dt) override;
    // Replaces the description lines with those of the current settings.
    void updateDescriptions();

    MenuItemSelector* controlMethodItem = nullptr;
    MenuItemSelector* firingModeItem = nullptr;
    MenuItemSelector* dragSensitivityItem = nullptr;
    // A plain child drawn under the selectors; its children are the lines.
    OvxBase* descriptions = nullptr;
};
