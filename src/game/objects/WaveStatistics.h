#pragma once
// The game controller's counters of the current wave: reset per wave and
// merged into the planet and game records by the controller.
#include <cstdint>

struct WaveStatistics {
    int32_t enemiesSpawned = 0;       // +1 by an enemy's init when it counts
    int32_t enemiesKilled = 0;        // +1 by an enemy's kill when it counts
    int32_t keysAvailable = 0;        // +1 when a key carrier is chosen
    int32_t powerupsSpawned = 0;      // atoms and gifts
    int32_t enemyHealthSpawned = 0;   // sum of health given to enemies
    int32_t enemyHealthDestroyed = 0; // damage done, each hit at most the health it removed
    int32_t coinsSpawned = 0;
    int32_t foodSpawned = 0;
    int32_t keysSpawned = 0;
    // The players' side.
    int32_t score = 0;
    int32_t missilesUsed = 0;
    int32_t livesLost = 0;
    int32_t largestMultikill = 0;
    int32_t shotsFired = 0;    // +1 per launched player shot that counts
    int32_t shotsImpacted = 0; // +1 per hit of a player's source
    double waveTime = 0.0; // seconds since the wave began
    // What the players took and used.
    int32_t satelliteShotsFired = 0;
    int32_t powerupsCollected = 0;
    int32_t foodCollected = 0;
    int32_t coinsCollected = 0;
    int32_t keysCollected = 0;
};
