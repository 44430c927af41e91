/*
 * Returns the override folder when one is set, else the program folder; setting an override adds a
 * missing trailing slash, so file names can be appended.
 */
#include "engine/core/DataFolder.h"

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
