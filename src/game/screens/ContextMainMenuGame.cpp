/*
 * Replaces the menu's empty Save the World action: it pushes the Save the World screen when the
 * application has a stack.
 */
#include "game/screens/ContextMainMenuGame.h"

#include "game/app/ContextManager.h"
#include "game/app/GlobalGame.h"
#include "game/screens/play/ContextSaveTheWorld.h"

ContextMainMenuGame::ContextMainMenuGame(GlobalGame& app) : ContextMainMenu(app), game(app) {}

void ContextMainMenuGame::startGame()
{
    if (game.contextManager)
        game.contextManager->pushContext(new ContextSaveTheWorld(game));
}
