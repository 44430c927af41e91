/*
 * Medal checks are pure functions of three statistics records plus flags. Wave medals always
 * apply, planet medals only when the planet is done, and game medals only when the game is won.
 * recordOf turns a wave's counters into a record of the same type the checks read.
 */
#include "game/flow/GameAwards.h"

#include "game/app/GameStatistics.h"
#include "game/objects/WaveStatistics.h"

namespace GameAwards {

bool ratioQualifies(int32_t collected, int32_t spawned)
{
    // Fewer than ten spawned, including zero or a negative count, never qualifies, which also
    // keeps the division away from zero.
    if (spawned < RATIO_MINIMUM)
        return false;
    // Single precision on purpose: the career has always rounded this way.
    const float ratio = static_cast<float>(collected) / static_cast<float>(spawned);
    // Exactly 90% never qualifies: 18/20 becomes the float 0.89999998, which is below the double
    // 0.9, while 91 of 100 gives 0.91 and passes.
    return static_cast<double>(ratio) >= 0.9;
}

std::array<bool, NUM_MEDALS> earnedMedals(const GameStatistics& wave, const GameStatistics& planet,
                                          const GameStatistics& game, bool bPlanetDone, bool bGameWon,
                                          int difficulty)
{
    // Value-initialised, so every medal whose condition block is skipped stays false.
    std::array<bool, NUM_MEDALS> m{};
    m[WAVE_MULTIKILL_30] = wave.largestMultikill >= 30;
    m[WAVE_COINS_90] = ratioQualifies(wave.coinsCollected, wave.coinsSpawned);
    m[WAVE_ACCURACY_90] = ratioQualifies(wave.shotsImpacted, wave.shotsFired);
    m[WAVE_FOOD_90] = ratioQualifies(wave.foodCollected, wave.foodSpawned);
    if (bPlanetDone) {
        m[PLANET_KILL_RATIO_90] = ratioQualifies(planet.enemiesKilled, planet.enemiesSpawned);
        m[PLANET_NO_DEATHS] = planet.livesLost == 0;
        m[PLANET_NO_MISSILES] = planet.missilesUsed == 0;
        m[PLANET_NO_SATELLITES] = planet.satelliteShotsFired == 0;
        // A planet that spawned no power-up earns nothing here; refusing them requires at least
        // one to have spawned.
        m[PLANET_NO_POWERUPS] = planet.powerupsSpawned >= 1 && planet.powerupsCollected == 0;
    }
    if (bGameWon) {
        // The game medals also need at least 119 waves flown in this game; a shorter game earns
        // none of the three.
        const bool bWhole = game.wavesFlown >= GAME_MEDAL_WAVES;
        m[GAME_NO_MISSILES] = bWhole && game.missilesUsed == 0;
        m[GAME_NO_SATELLITES] = bWhole && game.satelliteShotsFired == 0;
        m[GAME_NO_DEATHS] = bWhole && game.livesLost == 0;
        // Relies on the three win medals being consecutive in the enum: difficulty 1 sets
        // WIN_DIFFICULTY_1, and any value outside 0 to 2 sets none.
        if (difficulty >= 0 && difficulty <= 2)
            m[WIN_DIFFICULTY_0 + difficulty] = true;
    }
    return m;
}

GameStatistics recordOf(const WaveStatistics& w)
{
    GameStatistics r;
    r.score = w.score;
    r.time = w.waveTime;
    r.shotsFired = w.shotsFired;
    r.shotsImpacted = w.shotsImpacted;
    r.satelliteShotsFired = w.satelliteShotsFired;
    r.missilesUsed = w.missilesUsed;
    r.livesLost = w.livesLost;
    r.powerupsSpawned = w.powerupsSpawned;
    r.powerupsCollected = w.powerupsCollected;
    r.foodSpawned = w.foodSpawned;
    r.foodCollected = w.foodCollected;
    r.coinsSpawned = w.coinsSpawned;
    r.coinsCollected = w.coinsCollected;
    r.keysAvailable = w.keysAvailable;
    r.keysSpawned = w.keysSpawned;
    r.keysCollected = w.keysCollected;
    r.enemiesSpawned = w.enemiesSpawned;
    r.enemiesKilled = w.enemiesKilled;
    r.enemyHealthSpawned = w.enemyHealthSpawned;
    // The only renamed counter: health destroyed becomes damage dealt, just as waveTime became
    // time above.
    r.enemyDamageDealt = w.enemyHealthDestroyed;
    r.largestMultikill = w.largestMultikill;
    return r;
}

} // namespace GameAwards
