#pragma once
// The program's data folder: the folder of the executable, where the
// generated data set lies (static configuration, resource archives).
#include <string>

// The data folder ending in "/".
std::wstring getDataFolder();
// Tests point the data folder elsewhere; empty restores the program folder.
void setDataFolderOverride(const std::wstring& folder);
