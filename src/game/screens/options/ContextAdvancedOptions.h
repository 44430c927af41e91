#pragma once
// Advanced display options: the video mode (from the graphics service's
// list), the frame-rate limit and five display switches. Letterbox can be
// changed only while Full screen is on. Everything is applied once, when the
// screen closes: the chosen mode's size, or the display's own size when the
// player did not pick a mode (no mode of the current size was listed and the
// selector was left alone, or no mode is listed at all).
#include "game/screens/options/OptionsScreen.h"

#include <string>
#include <vector>

class MenuItemCheckbox;
class MenuItemSelector;
class MenuItemSpinner;

class ContextAdvancedOptions : public OptionsScreen {
public:
    ContextAdvancedOptions();

    void tickContents(double time, double dt) override;
    void onDeactivate(bool bClosing) override;

    // One text per mode of the graphics service, in its order.
    std::vector<std::wstring> videoModeTexts;
    int32_t videoModeIndex = 0;
    // The index of the current mode's size; -1 when none is listed.
    int32_t matchedModeIndex = -1;
    // The player moved the selector off where it started.
    bool bModeChosen = false;

    MenuItemSelector* videoModeItem = nullptr;
    MenuItemSpinner* maxFpsItem = nullptr;
    MenuItemCheckbox* fullScreenItem = nullptr;
    MenuItemCheckbox* letterboxItem = nullptr;
    MenuItemCheckbox* vSyncItem = nullptr;
    MenuItemCheckbox* bilinearItem = nullptr;
    MenuItemCheckbox* showFpsItem = nullptr;

private:
    int32_t startIndex = 0;
};
