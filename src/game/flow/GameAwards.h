#pragma once
// The fifteen career medals and the record a wave leaves: which medals the
// wave's, the planet's and the game's records earn, and the wave's counters
// as a statistics record for merging.
#include <array>
#include <cstdint>

class GameStatistics;
struct WaveStatistics;

namespace GameAwards {

constexpr int NUM_MEDALS = 15;
enum Medal {
    WAVE_MULTIKILL_30,
    WAVE_COINS_90,
    WAVE_ACCURACY_90,
    WAVE_FOOD_90,
    PLANET_KILL_RATIO_90,
    PLANET_NO_DEATHS,
    PLANET_NO_MISSILES,
    PLANET_NO_SATELLITES,
    PLANET_NO_POWERUPS,
    GAME_NO_MISSILES,
    GAME_NO_SATELLITES,
    GAME_NO_DEATHS,
    WIN_DIFFICULTY_0,
    WIN_DIFFICULTY_1,
    WIN_DIFFICULTY_2,
};
constexpr int GAME_MEDAL_WAVES = 119; // a whole campaign flown in one game
constexpr int RATIO_MINIMUM = 10;     // spawned at least this many

// collected / spawned in single precision against 0.9, with at least ten
// spawned; 9 of 10 falls short by the rounding.
bool ratioQualifies(int32_t collected, int32_t spawned);

// Medals 0-3 from the wave, 4-8 from the planet when it is done, 9-14 from
// the game and the difficulty when it is won.
std::array<bool, NUM_MEDALS> earnedMedals(const GameStatistics& wave, const GameStatistics& planet,
                                          const GameStatistics& game, bool bPlanetDone, bool bGameWon,
                                          int difficulty);

// The counters the objects raise during a wave, as a record.
GameStatistics recordOf(const WaveStatistics& wave);

} // namespace GameAwards
