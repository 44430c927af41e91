#pragma once
// Ids of the language texts that the application itself shows (the keys of
// data/lang/keys).
namespace text {
constexpr int CONFIRM = 443; // "Are you sure?"
constexpr int YES = 444;
constexpr int NO = 445;
constexpr int OK = 446;
constexpr int CLICKTOCHANGEPLAYERS = 466; // "Click here to change players."
constexpr int HELLO = 468;                // "Hello, %s!"
constexpr int QUIT = 456;          // the Escape icon and "Quit"
constexpr int PLUMOVAR = 815;      // the game's name
constexpr int GYLDRENNECAPS = 816; // its tagline
constexpr int IOS_CLICKTOCHANGEPLAYERS = 1641; // "Tap here to change players."
constexpr int SETTINGSNOTSAVED = 1697;        // "Your settings cannot be saved in %s."
} // namespace text
