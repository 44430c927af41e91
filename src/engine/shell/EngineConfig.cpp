#include "engine/shell/EngineConfig.h"

#include "engine/core/Product.h"
#include "engine/core/SystemUtils.h"

namespace {
std::wstring dataFolderOverride;
}

std::wstring getDataFolder()
{
    if (!dataFolderOverride.empty())
        return dataFolderOverride;
    return getProgramFolderPath();
}

void setDataFolderOverride(const std::wstring& folder)
{
    dataFolderOverride = folder;
    if (!dataFolderOverride.empty() && dataFolderOverride.back() != L'/')
        dataFolderOverride += L'/';
}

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
