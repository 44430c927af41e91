#include "game/screens/GameApplication.h"

#include "game/app/ContextManager.h"
#include "game/screens/ContextMainMenu.h"
#include "game/screens/ContextSplashLogo.h"
#include "game/screens/ContextTitleSequence.h"
#include "game/screens/MenuBackground.h"
#include "game/screens/Snowfall.h"

void GameApplication::makeMenuChrome()
{
    if (!menuBackground)
        menuBackground = new MenuBackground();
    if (!snowContext) {
        snowContext = new Context();
        snowContext->addChild(new Snowfall(snowContext->camera, 1.0f, 1.0f));
    }
}

void GameApplication::showMainMenu()
{
    contextManager->pushContext(new ContextMainMenu(*this));
}

void GameApplication::pushTitleScreens()
{
    contextManager->pushContext(new ContextTitleSequence(menuBackground));
    contextManager->pushContext(new ContextSplashLogo());
}
