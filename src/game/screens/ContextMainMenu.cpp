/*
 * Builds the main menu: a title logo child, a greeting, four stacked buttons and a Quit button
 * over the shared background and snow. Each tick runs the base menu tick, then checks each
 * button's clicked flag and clears it. A click calls startGame or pushes the matching screen onto
 * the parent stack. Each activation saves user data, and the settings notice is shown once, at the
 * first activation with a named profile.
 */
#include "game/screens/ContextMainMenu.h"

#include "game/app/ContextManager.h"
#include "game/app/GlobalFunctions.h"
#include "game/app/GlobalGame.h"
#include "game/app/ProfileManager.h"
#include "game/app/menu/MenuItemBack.h"
#include "game/app/menu/MenuItemButton.h"
#include "game/app/menu/PlayerGreeting.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/title/TitleLogo.h"
#include "game/screens/help/ContextCredits.h"
#include "game/screens/options/ContextOptions.h"
#include "game/screens/scores/ContextHallOfFame.h"

namespace {

constexpr int STARTGAME = 471;
constexpr int HIGHSCORES = 472;
constexpr int OPTIONSDOTS = 474;
constexpr int CREDITS = 818;
constexpr int QUIT = 456;
constexpr float QUIT_WIDTH = 160.0f;

} // namespace

ContextMainMenu::ContextMainMenu(GlobalGame& app_) : app(app_)
{
    bDeleteOnClose = 1;
    bConfirmEscape = 1;
    // The background and snow come from the application rather than being made here, so every menu
    // screen shares the same instances.
    underlay = app.menuBackground;
    overlay = app.snowContext;

    titleLogo = new TitleLogo();
    titleLogo->position = Vector3(0.0f, static_cast<float>(LOGICAL_HEIGHT) / 2.0f - 110.0f, 0.0f);
    titleLogo->setScaleUniform(0.75f);
    addChild(titleLogo);

    greeting = new PlayerGreeting(app.profiles, app.config);
    addItem(greeting);

    // Buttons stack downward from y = 0: row 1 sits one rowStep below it, row 4 four steps below.
    const float step = static_cast<float>(rowStep);
    auto addButton = [&](int row, int textId) {
        auto* item = new MenuItemButton(Vector3(0.0f, -step * static_cast<float>(row), 0.0f), languageText(textId), L"");
        addItem(item);
        return item;
    };
    saveTheWorldItem = addButton(1, STARTGAME);
    hallOfFameItem = addButton(2, HIGHSCORES);
    optionsItem = addButton(3, OPTIONSDOTS);
    creditsItem = addButton(4, CREDITS);

    // Quit goes at x = 80 - rightColumnX on the top row (y = -topRowY) and is narrowed to
    // QUIT_WIDTH.
    quitItem = new MenuItemBack(Vector3(80.0f - static_cast<float>(rightColumnX), -static_cast<float>(topRowY), 0.0f),
                                languageText(QUIT), L"");
    quitItem->setWidth(QUIT_WIDTH);
    addItem(quitItem);
}

void ContextMainMenu::tickContents(double time_, double dt_)
{
    // The base tick runs first. Each flag read below is cleared at once, so a click acts only
    // once.
    ContextMenu::tickContents(time_, dt_);
    if (saveTheWorldItem->bClicked) {
        saveTheWorldItem->bClicked = false;
        startGame();
    }
    if (optionsItem->bClicked) {
        optionsItem->bClicked = false;
        // The click does something only when the parent is a screen stack; otherwise it is
        // dropped.
        if (auto* stack = dynamic_cast<ContextManager*>(parent))
            stack->pushContext(new ContextOptions());
    }
    if (hallOfFameItem->bClicked) {
        hallOfFameItem->bClicked = false;
        if (auto* stack = dynamic_cast<ContextManager*>(parent))
            stack->pushContext(new ContextHallOfFame(app));
    }
    if (creditsItem->bClicked) {
        creditsItem->bClicked = false;
        if (auto* stack = dynamic_cast<ContextManager*>(parent))
            stack->pushContext(new ContextCredits(app));
    }
}

void ContextMainMenu::onActivate(bool bFirst)
{
    ContextMenu::onActivate(bFirst);
    // Every return to the menu stores the players' progress and settings.
    app.saveUserData();
    // Without a name the greeting opens the name entry over the menu in this
    // same frame; the notice then waits for the menu's next showing, after
    // the entry, so that it is neither covered nor seen through the entry.
    if (bSettingsNoticeDue && !app.profiles.getCurrentProfile().getName().empty()) {
        bSettingsNoticeDue = false;
        app.showSettingsNotice();
    }
}

void ContextMainMenu::onDeactivate(bool bClosing)
{
    ContextMenu::onDeactivate(bClosing);
}

void ContextMainMenu::startGame() {}
