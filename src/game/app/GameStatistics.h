#pragma once
// One statistics record: what was spawned, collected, fired and killed in a
// wave, a planet, a game or a whole career. Counters are plain integers;
// the profile keeps 364 of these on disk.
#include <cstddef>
#include <cstdint>

class GameStatistics {
public:
    // Stored form (little-endian): every counter up to largestMultikill in an
    // 8-byte slot, its value then 4 zero bytes; `time` a double.
    //
    //   offset field                offset field
    //        0 score                   128 coinsCollected
    //        8 scoreBillions           136 keysAvailable
    //       16 missionsFlown           144 keysSpawned
    //       24 missionsCompleted       152 keysCollected
    //       32 wavesFlown              160 enemiesSpawned
    //       40 time (double)           168 enemiesKilled
    //       48 shotsFired              176 enemyHealthSpawned
    //       56 shotsImpacted           184 enemyDamageDealt
    //       64 satelliteShotsFired     192 largestMultikill
    //       72 missilesUsed            200 weaponSeconds[10] (int32 each)
    //       80 livesLost               240 weaponSampleCount (int32)
    //       88 powerupsSpawned         244 4 zero bytes
    //       96 powerupsCollected       248 frameRateSum (double)
    //      104 foodSpawned             256 powerLevelSum (double)
    //      112 foodCollected           264 end
    //      120 coinsSpawned
    static constexpr size_t STORED_SIZE = 264;
    static constexpr int NUMWEAPONS = 10;

    static constexpr int32_t SCORE_CARRY = 1000000000;
    static constexpr int32_t HEALTH_LIMIT = 1000000000;

    void reset() { *this = GameStatistics(); }
    // Adds `other` in: every counter and double summed (counters stop at the
    // 32-bit range), largestMultikill the larger. A score above SCORE_CARRY
    // carries into scoreBillions; spawned health above HEALTH_LIMIT halves
    // both health counters, which keeps their ratio.
    void merge(const GameStatistics& other);

    // Writes exactly STORED_SIZE bytes.
    void write(uint8_t* out) const;
    // Reads exactly STORED_SIZE bytes; the zero fillers are not checked.
    void read(const uint8_t* in);
    // Stored doubles that are not finite (damage, a hand-edited file) become
    // 0. Returns how many fields changed.
    int validate();
    // Whether a record read from outside can stand as it is: no counter and
    // no sum negative, every double finite.
    bool isSound() const;

    int32_t score = 0; // below 1000000000; the carries are in scoreBillions
    int32_t scoreBillions = 0;
    int32_t missionsFlown = 0;
    int32_t missionsCompleted = 0;
    int32_t wavesFlown = 0;
    double time = 0.0; // seconds of play
    int32_t shotsFired = 0;
    int32_t shotsImpacted = 0;
    int32_t satelliteShotsFired = 0;
    int32_t missilesUsed = 0;
    int32_t livesLost = 0;
    int32_t powerupsSpawned = 0;
    int32_t powerupsCollected = 0;
    int32_t foodSpawned = 0;
    int32_t foodCollected = 0;
    int32_t coinsSpawned = 0;
    int32_t coinsCollected = 0;
    int32_t keysAvailable = 0;
    int32_t keysSpawned = 0;
    int32_t keysCollected = 0;
    int32_t enemiesSpawned = 0;
    int32_t enemiesKilled = 0;
    int32_t enemyHealthSpawned = 0;
    int32_t enemyDamageDealt = 0;
    int32_t largestMultikill = 0;
    // The weapon's bookkeeping: seconds flown with each weapon type, and the
    // samples behind the averages of frame rate and power level.
    int32_t weaponSeconds[NUMWEAPONS] = {};
    int32_t weaponSampleCount = 0;
    double frameRateSum = 0.0;
    double powerLevelSum = 0.0;

    bool operator==(const GameStatistics&) const = default;
};
