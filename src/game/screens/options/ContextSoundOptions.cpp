/*
 * Builds the sound options screen: a quality selector from 0 to 2, sound and music volume bars
 * from 0 to MAX_VOLUME, and check boxes for in-game music and mute, all bound by pointer to the
 * settings. onDeactivate applies the settings once when the screen closes.
 */
#include "game/screens/options/ContextSoundOptions.h"

#include "game/app/GameConfiguration.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/menu/MenuItemCheckbox.h"
#include "game/app/menu/MenuItemCheckboxApply.h"
#include "game/screens/widgets/MenuItemSelector.h"
#include "game/screens/widgets/MenuItemVolumeBar.h"

namespace {

constexpr int SOUND = 506;
constexpr int SOUNDQUALITY = 507; // its help text follows it
constexpr int ENUMSOUNDQUALITY0 = 509;
constexpr int SOUNDVOLUME = 512;
constexpr int MUSICVOLUME = 513;
constexpr int INGAMEMUSIC = 514;
constexpr int MUTEAUDIO = 516;

} // namespace

ContextSoundOptions::ContextSoundOptions() : OptionsScreen(SOUND)
{
    GameConfiguration& config = settings();
    // The selector and both bars are placed at x = 64, the check boxes at x = -39, in rows 50
    // apart from y = 100.
    qualityItem = new MenuItemSelector(Vector3(64.0f, 100.0f, 0.0f), &config.audioQuality, 0, 2, ENUMSOUNDQUALITY0,
                                       languageText(SOUNDQUALITY), languageText(SOUNDQUALITY + 1));
    addItem(qualityItem);
    soundVolumeItem = new MenuItemVolumeBar(Vector3(64.0f, 50.0f, 0.0f), &config.soundVolume, 0,
                                            GameConfiguration::MAX_VOLUME, languageText(SOUNDVOLUME), L"");
    addItem(soundVolumeItem);
    musicVolumeItem = new MenuItemVolumeBar(Vector3(64.0f, 0.0f, 0.0f), &config.musicVolume, 0,
                                            GameConfiguration::MAX_VOLUME, languageText(MUSICVOLUME), L"");
    addItem(musicVolumeItem);
    inGameMusicItem = new MenuItemCheckbox(Vector3(-39.0f, -50.0f, 0.0f), &config.bInGameMusic,
                                           languageText(INGAMEMUSIC), languageText(INGAMEMUSIC + 1));
    addItem(inGameMusicItem);
    muteItem = new MenuItemCheckboxApply(Vector3(-39.0f, -100.0f, 0.0f), &config.bMuteAudio, languageText(MUTEAUDIO),
                                         languageText(MUTEAUDIO + 1));
    addItem(muteItem);
    addBackItem();
}

void ContextSoundOptions::onDeactivate(bool bClosing)
{
    // The base deactivation runs before the settings are applied.
    ContextMenu::onDeactivate(bClosing);
    // Applies only when bClosing is set; -1 by -1 keeps the display's size.
    if (bClosing)
        applySettings(-1, -1);
}
