/*
 * Builds the names and full paths of the two configuration files from the product name and either
 * the data folder or the user data folder.
 */
#include "engine/shell/EngineConfig.h"

#include "engine/core/Product.h"
#include "engine/core/SystemUtils.h"

std::wstring getStaticConfigName()
{
    return getGameName() + L".cfg.static";
}

std::wstring getStaticConfigPath()
{
    return getDataFolder() + getStaticConfigName();
}

std::wstring getUserConfigName()
{
    return getGameName() + L".cfg";
}

std::wstring getUserConfigPath()
{
    return getUserDataPath() + getUserConfigName();
}
