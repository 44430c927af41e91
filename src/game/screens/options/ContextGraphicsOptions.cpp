/*
 * Builds the graphics options screen: a detail selector writing config.detail from 0 to 1, a
 * button to the advanced options, and Back. Each tick polls the button and pushes a new advanced
 * screen on a click.
 */
#include "game/screens/options/ContextGraphicsOptions.h"

#include "game/app/GlobalFunctions.h"
#include "game/app/GameConfiguration.h"
#include "game/app/menu/MenuItemButton.h"
#include "game/screens/options/ContextAdvancedOptions.h"
#include "game/screens/widgets/MenuItemSelector.h"

namespace {

constexpr int GRAPHICS = 486;
constexpr int DETAIL = 487;
constexpr int DETAILHINT = 488;
constexpr int ENUMDETAIL0 = 489;
constexpr int ADVANCEDOPTIONS = 491;

} // namespace

ContextGraphicsOptions::ContextGraphicsOptions() : OptionsScreen(GRAPHICS)
{
    GameConfiguration& config = settings();
    detailItem = new MenuItemSelector(Vector3(0.0f, 0.0f, 0.0f), &config.detail, 0, 1,
                                      ENUMDETAIL0, languageText(DETAIL), languageText(DETAILHINT));
    addItem(detailItem);
    // A default-width button that ends at the right margin.
    advancedItem = addButton(static_cast<float>(rightColumnX) - 128.0f, -static_cast<float>(topRowY), ADVANCEDOPTIONS);
    addBackItem();
}

void ContextGraphicsOptions::tickContents(double time_, double dt_)
{
    ContextMenu::tickContents(time_, dt_);
    if (advancedItem->bClicked) {
        // Clearing the flag before pushing keeps the same click from pushing a second screen on
        // the next tick.
        advancedItem->bClicked = false;
        push(new ContextAdvancedOptions());
    }
}
