/*
 * Gives the generic application its game-specific screens. It installs factory hooks for the
 * players, name and language screens. It builds the shared menu chrome lazily and pushes the main
 * menu, title screens and replay. The factories look up the application when they are called and
 * return null if there is none.
 */
#include "game/screens/GameApplication.h"

#include "game/app/ContextManager.h"
#include "game/app/Loader.h"
#include "game/app/menu/PlayerGreeting.h"
#include "game/screens/ContextMainMenuGame.h"
#include "game/screens/ContextSplashLogo.h"
#include "game/screens/ContextTitleSequence.h"
#include "game/screens/MenuBackground.h"
#include "game/screens/Snowfall.h"
#include "game/screens/language/ContextLanguageSelect.h"
#include "game/screens/net/ContextNetManager.h"
#include "game/screens/profiles/ContextPlayers.h"
#include "game/screens/profiles/ContextProfileName.h"

GameApplication::GameApplication()
{
    PlayerGreeting::makePlayersScreen = []() -> Context* {
        GlobalGame* app = getGlobalGame();
        return app ? new ContextPlayers(app->profiles, app->config) : nullptr;
    };
    // While there is no profile the name must be given: Escape stays.
    PlayerGreeting::makeProfileNameScreen = []() -> Context* {
        GlobalGame* app = getGlobalGame();
        return app ? new ContextProfileName(app->profiles, app->config, false) : nullptr;
    };
    Loader::makeLanguageSelect = []() -> Context* { return new ContextLanguageSelect(); };
}

void GameApplication::makeMenuChrome()
{
    // Built once; later calls keep the instances that menu screens already borrow.
    if (!menuBackground)
        menuBackground = new MenuBackground();
    if (!snowContext) {
        snowContext = new Context();
        // The snow follows this context's own camera, one screen wide, at full density.
        snowContext->addChild(new Snowfall(snowContext->camera, 1.0f, 1.0f));
    }
}

void GameApplication::showMainMenu()
{
    contextManager->pushContext(new ContextMainMenuGame(*this));
}

void GameApplication::pushTitleScreens()
{
    // Pushed in reverse order: the splash goes on last, so it sits on top and shows first, and
    // closing it reveals the title sequence.
    contextManager->pushContext(new ContextTitleSequence(menuBackground));
    contextManager->pushContext(new ContextSplashLogo());
}

void GameApplication::showReplay()
{
    // The manager makes itself app.netManager and starts the playback.
    contextManager->pushContext(new ContextNetManager(*this, ContextNetManager::GAME_REPLAY, false, false));
}
