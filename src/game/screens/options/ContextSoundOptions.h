#pragma once
// Sound options: audio quality (the output rate, taken when the audio device
// next opens), the two volumes (heard at once: each click applies the
// settings), in-game music and mute (applied at once, without a click sound).
// Closing the screen applies the settings once more, changed or not.
#include "game/screens/options/OptionsScreen.h"

class MenuItemCheckbox;
class MenuItemCheckboxApply;
class MenuItemSelector;
class MenuItemVolumeBar;

class ContextSoundOptions : public OptionsScreen {
public:
    ContextSoundOptions();

    void onDeactivate(bool bClosing) override;

    MenuItemSelector* qualityItem = nullptr;
    MenuItemVolumeBar* soundVolumeItem = nullptr;
    MenuItemVolumeBar* musicVolumeItem = nullptr;
    MenuItemCheckbox* inGameMusicItem = nullptr;
    MenuItemCheckboxApply* muteItem = nullptr;
};
