/*
 * Builds the gameplay options screen: three check boxes, each bound by pointer to a settings
 * field, stacked 50 units apart from y = 75, then Back.
 */
#include "game/screens/options/ContextGameplayOptions.h"

#include "game/app/GlobalFunctions.h"
#include "game/app/GameConfiguration.h"
#include "game/app/menu/MenuItemCheckbox.h"

namespace {

constexpr int GAMEPLAY = 477;
constexpr int TUTORIAL = 480; // caption; its help text follows it
constexpr int ALLOWWINGMAN = 482;
constexpr int SATELLITEAUTOFIRE = 484;

} // namespace

ContextGameplayOptions::ContextGameplayOptions() : OptionsScreen(GAMEPLAY)
{
    GameConfiguration& config = settings();
    // Help text is the id after the caption, so each constant must be a caption id; for example
    // TUTORIAL 480 uses 480 as caption and 481 as help.
    auto add = [&](float y, bool* value, int textId) {
        auto* item = new MenuItemCheckbox(Vector3(0.0f, y, 0.0f), value, languageText(textId),
                                          languageText(textId + 1));
        addItem(item);
        return item;
    };
    inGameHelpItem = add(75.0f, &config.bInGameHelp, TUTORIAL);
    wingmanItem = add(25.0f, &config.bAllowWingman, ALLOWWINGMAN);
    satelliteAutoFireItem = add(-25.0f, &config.bSatelliteAutoFire, SATELLITEAUTOFIRE);
    addBackItem();
}
