#pragma once
// Product constants. They name the data folder and every file the game writes,
// and they are sealed into save blocks and recordings: stored files depend on
// them, so they never change between builds of one version.
#include <string>

#define GAME_NAME L"PV7Emberfeast"
#define GAME_VERSION L"4.17at"
#define GAME_MAKER L"Quillmere"
// Empty patch text: the product version text ends with a dot.
#define GAME_PATCH L""

std::wstring getGameName();
// "crash." + the product code + ".net": the network recording that the
// feedback upload sends.
std::wstring getNetRecordingFileName();
// The user data folder (ending in a separator) + that file name.
std::wstring getNetRecordingPath();
