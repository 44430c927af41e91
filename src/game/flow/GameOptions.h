#pragma once
// The configuration a game reads while it runs ("In-game music", "In-game
// help", the touch firing method): the application's by default; a suite
// without the application installs its own. Null gives the defaults.
class GameConfiguration;

struct GameOptions {
    static GameConfiguration* (*configuration)();
};
