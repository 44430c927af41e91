#pragma once
// What a game reads of the application when it starts: the current profile
// (difficulty, unlockables, engine colour, saved missions) and the "Allow
// wingman" option. By default the application object's; a suite without the
// application installs its own sources.
class GameConfiguration;
class ProfileData;

struct GameSettings {
    // Null when there is no profile (no application): defaults then.
    static ProfileData* (*profile)();
    static bool (*allowWingman)();
    // The configuration (high scores, cheats); null without an application.
    static GameConfiguration* (*configuration)();
};
