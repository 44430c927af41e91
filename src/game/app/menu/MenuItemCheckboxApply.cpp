/*
 * Makes a check box's click apply the settings through a replaceable hook instead of running the
 * base onClick.
 */
#include "game/app/menu/MenuItemCheckboxApply.h"

#include "game/app/GlobalGame.h"

namespace {

void applyToEngine()
{
    // The two -1 arguments are what keep the window's size; nothing happens when there is no game.
    if (GlobalGame* app = getGlobalGame())
        app->applySettings(-1, -1);
}

} // namespace

void (*MenuItemCheckboxApply::applySettings)() = &applyToEngine;

void MenuItemCheckboxApply::onClick()
{
    // A null hook makes the click do nothing at all.
    if (applySettings)
        applySettings();
}
