#include "game/app/StandInMainMenu.h"

#include "game/app/GlobalGame.h"

StandInMainMenu::StandInMainMenu(GlobalGame& app_) : app(app_)
{
    bDeleteOnClose = 1;
    bConfirmEscape = 1;
    backgroundColor = 0xFF0A1028;
}

void StandInMainMenu::onActivate(bool)
{
    // Every return to the menu stores the players' progress and settings.
    app.saveUserData();
}
