#pragma once
// Names and folders of the engine's two configuration files. The static
// one lies in the data folder (getDataFolder), the user's in the user data
// folder.
#include "engine/core/DataFolder.h"

#include <string>

std::wstring getStaticConfigName(); // product code + ".cfg.static"
std::wstring getStaticConfigPath(); // data folder + name
std::wstring getUserConfigName();   // product code + ".cfg"
std::wstring getUserConfigPath();   // user data folder + name
