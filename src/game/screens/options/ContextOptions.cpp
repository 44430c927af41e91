/*
 * Builds the options hub and routes its buttons: each tick polls the buttons in order and pushes a
 * new screen for each click, leaving the hub beneath it. The language button exists only when the
 * engine is missing or singleLanguage is negative.
 */
#include "game/screens/options/ContextOptions.h"

#include "engine/core/Ovx.h"
#include "engine/shell/WMhooks.h"
#include "game/app/menu/MenuItemButton.h"
#include "game/screens/options/ContextControls.h"
#include "game/screens/options/ContextGameplayOptions.h"
#include "game/screens/options/ContextGraphicsOptions.h"
#include "game/screens/options/ContextSoundOptions.h"

namespace {

constexpr int OPTIONS = 473;
constexpr int GAMEPLAY = 477;
constexpr int CONTROLS = 518;
constexpr int GRAPHICS = 486;
constexpr int SOUND = 506;
constexpr int CHANGELANGUAGE = 557;

} // namespace

ContextOptions::ContextOptions() : OptionsScreen(OPTIONS)
{
    // Rows step 50 down from y = 100; the language button skips -100 and sits at -150.
    gameplayItem = addButton(0.0f, 100.0f, GAMEPLAY);
    controlsItem = addButton(0.0f, 50.0f, CONTROLS);
    graphicsItem = addButton(0.0f, 0.0f, GRAPHICS);
    soundItem = addButton(0.0f, -50.0f, SOUND);
    // A fixed language leaves a gap; Back keeps its place.
    if (!ovx || ovx->singleLanguage < 0)
        languageItem = addButton(0.0f, -150.0f, CHANGELANGUAGE);
    addBackItem();
}

void ContextOptions::tickContents(double time_, double dt_)
{
    ContextMenu::tickContents(time_, dt_);
    if (gameplayItem->takeClick())
        push(new ContextGameplayOptions());
    if (controlsItem->takeClick())
        push(new ContextControls());
    if (graphicsItem->takeClick())
        push(new ContextGraphicsOptions());
    if (soundItem->takeClick())
        push(new ContextSoundOptions());
    // languageItem is null for a fixed language, so it is tested before its click is taken.
    if (languageItem && languageItem->takeClick()) {
        // The engine writes -1 into its configuration as the restart deletes
        // it; the next start asks for a language.
        if (ovx)
            ovx->defaultLanguage = -1;
        bRestartRequested = true;
    }
}
