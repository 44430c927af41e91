/*
 * The constructor adds the greeting as a menu item. onActivate reloads the three lines in the
 * current language and saves the user data each time the menu becomes active. tickContents treats
 * a pointer press inside the hint's rectangle as Escape on the parent screen stack. renderContents
 * draws each line whose font exists.
 */
#include "game/app/StandInMainMenu.h"

#include "engine/core/Ovx.h"
#include "engine/present/FontQuad.h"
#include "engine/present/OvxInput.h"
#include "game/app/ContextManager.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/GlobalGame.h"
#include "game/app/TextIds.h"
#include "game/app/menu/PlayerGreeting.h"

#include <cmath>

namespace {

constexpr uint32_t TITLE_COLOUR = 0xFFFFD040;
constexpr uint32_t TAGLINE_COLOUR = 0xFFB0C0E0;
constexpr uint32_t HINT_COLOUR = 0xFFFFFFFF;

} // namespace

StandInMainMenu::StandInMainMenu(GlobalGame& app_) : app(app_)
{
    bDeleteOnClose = 1;
    bConfirmEscape = 1;
    backgroundColor = 0xFF0A1028;
    greeting = new PlayerGreeting(app.profiles, app.config);
    addItem(greeting);
}

void StandInMainMenu::onActivate(bool bFirst)
{
    ContextMenu::onActivate(bFirst);
    // The texts are reloaded on each activation, so a language changed elsewhere shows on return.
    title = languageText(text::PLUMOVAR);
    tagline = languageText(text::GYLDRENNECAPS);
    quitHint = languageText(text::QUIT);
    // Every return to the menu stores the players' progress and settings.
    app.saveUserData();
}

void StandInMainMenu::tickContents(double time_, double dt_)
{
    ContextMenu::tickContents(time_, dt_);
    const OvxInput* in = ovx ? ovx->pOvxInput : nullptr;
    // A press is ignored unless the parent is a ContextManager.
    auto* stack = dynamic_cast<ContextManager*>(parent);
    if (!in || !stack || !in->anyPointerDown())
        return;
    // A press at (50, -190) is inside the hint (|50| <= 80 and |10| <= 15). One at (90, -200) is
    // outside.
    if (std::fabs(pointer.x) <= HINT_HALF_WIDTH && std::fabs(pointer.y - HINT_Y) <= HINT_HALF_HEIGHT)
        stack->escape(*this);
}

void StandInMainMenu::renderContents()
{
    ContextMenu::renderContents();
    // Centred and raised by half their height: the lines sit on their y.
    constexpr int CENTRED = FontQuad::FLAG_CENTER | FontQuad::FLAG_RAISE_HALF;
    // A missing font skips only its own line.
    if (app.fontLarge)
        app.fontLarge->drawTextAt(0.0f, 150.0f, 0.0f, TITLE_COLOUR, CENTRED, title);
    if (app.fontMedium)
        app.fontMedium->drawTextAt(0.0f, 110.0f, 0.0f, TAGLINE_COLOUR, CENTRED, tagline);
    if (app.fontSmall)
        app.fontSmall->drawTextAt(0.0f, HINT_Y, 0.0f, HINT_COLOUR, CENTRED, quitHint);
}
