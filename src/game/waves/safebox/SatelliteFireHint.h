#pragma once
// The satellite hints of the safebox waves: shown only in pointer input
// mode, their text filled with the mouse button set for satellite fire and
// the name of the first player's satellite key.
#include <string>

class GameController;

// Shows text `textId` as a hint for `seconds` when the input is the pointer
// (a hint shows only in a local game with hints on; the controller decides).
void showSatelliteFireHint(GameController& controller, int textId, float seconds);

// The text filled with the two names (empty places where no configuration or
// input service exists).
std::wstring satelliteFireText(int textId);
