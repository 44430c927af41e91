/*
 * Finds the game root by casting the current role's root object, and the controller through that
 * root; either step gives null when absent.
 */
#include "game/objects/GameFaces.h"

#include "engine/net/NetRole.h"
#include "engine/net/RootObject.h"
#include "game/objects/GameRootFace.h"

GameRootFace* currentGameRoot()
{
    NetRole* role = THEROLE;
    return role ? dynamic_cast<GameRootFace*>(role->root) : nullptr;
}

GameControllerFace* currentGameController()
{
    GameRootFace* root = currentGameRoot();
    return root ? root->getGameController() : nullptr;
}
