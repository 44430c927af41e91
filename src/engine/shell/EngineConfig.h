#pragma once
// Names and folders of the engine's two configuration files.
#include <string>

// The program folder ending in "/" (the generated data set lies there).
std::wstring getDataFolder();
// Tests point the data folder elsewhere; empty restores the program folder.
void setDataFolderOverride(const std::wstring& folder);

std::wstring getStaticConfigName(); // product code + ".cfg.static"
std::wstring getStaticConfigPath(); // data folder + name
std::wstring getUserConfigName();   // product code + ".cfg"
std::wstring getUserConfigPath();   // user data folder + name
