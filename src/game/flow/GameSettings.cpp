/*
 * Installs the default sources, each read from the global game: the current profile, the config's
 * wingman flag and the config itself. With no global game the pointers give null and the flag
 * gives false, so a game falls back to its defaults.
 */
#include "game/flow/GameSettings.h"

#include "game/app/GlobalGame.h"

namespace {

ProfileData* applicationProfile()
{
    GlobalGame* game = getGlobalGame();
    return game ? &game->profiles.getCurrentProfile() : nullptr;
}

bool applicationAllowsWingman()
{
    GlobalGame* game = getGlobalGame();
    return game && game->config.bAllowWingman;
}

GameConfiguration* applicationConfiguration()
{
    GlobalGame* game = getGlobalGame();
    return game ? &game->config : nullptr;
}

} // namespace

ProfileData* (*GameSettings::profile)() = &applicationProfile;
bool (*GameSettings::allowWingman)() = &applicationAllowsWingman;
GameConfiguration* (*GameSettings::configuration)() = &applicationConfiguration;
