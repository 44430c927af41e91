/*
 * Points the configuration source at the global game's config, or at null when there is no global
 * game.
 */
#include "game/flow/GameOptions.h"

#include "game/app/GlobalGame.h"

namespace {

GameConfiguration* applicationConfiguration()
{
    GlobalGame* game = getGlobalGame();
    return game ? &game->config : nullptr;
}

} // namespace

GameConfiguration* (*GameOptions::configuration)() = &applicationConfiguration;
