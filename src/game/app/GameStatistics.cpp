/*
 * Serializes a GameStatistics record and merges one record into another. A table of member
 * pointers lists the 8-byte counter slots in stored order, so write, read, isSound and merge all
 * walk that one table and cannot fall out of step. The double `time` takes a null entry in the
 * table and is handled separately, as are the weapon array and the two sums that follow the slots.
 */
#include "game/app/GameStatistics.h"

#include "game/app/StoredBytes.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

constexpr size_t SLOT = 8;

// The counters in 8-byte slots, in stored order; `time` sits in slot 5.
int32_t GameStatistics::* const SLOTTED[] = {
    &GameStatistics::score,
    &GameStatistics::scoreBillions,
    &GameStatistics::missionsFlown,
    &GameStatistics::missionsCompleted,
    &GameStatistics::wavesFlown,
    nullptr, // time
    &GameStatistics::shotsFired,
    &GameStatistics::shotsImpacted,
    &GameStatistics::satelliteShotsFired,
    &GameStatistics::missilesUsed,
    &GameStatistics::livesLost,
    &GameStatistics::powerupsSpawned,
    &GameStatistics::powerupsCollected,
    &GameStatistics::foodSpawned,
    &GameStatistics::foodCollected,
    &GameStatistics::coinsSpawned,
    &GameStatistics::coinsCollected,
    &GameStatistics::keysAvailable,
    &GameStatistics::keysSpawned,
    &GameStatistics::keysCollected,
    &GameStatistics::enemiesSpawned,
    &GameStatistics::enemiesKilled,
    &GameStatistics::enemyHealthSpawned,
    &GameStatistics::enemyDamageDealt,
    &GameStatistics::largestMultikill,
};
// The count includes the null `time` entry: 25 slots of 8 bytes end at 200, where the weapon
// seconds begin.
constexpr size_t NUMSLOTS = sizeof SLOTTED / sizeof SLOTTED[0];
// Slot 5 times 8 bytes.
constexpr size_t TIME_OFFSET = 40;
constexpr size_t WEAPON_SECONDS_OFFSET = 200;
constexpr size_t WEAPON_SAMPLES_OFFSET = 240;
constexpr size_t FRAME_RATE_SUM_OFFSET = 248;
constexpr size_t POWER_LEVEL_SUM_OFFSET = 256;

static_assert(NUMSLOTS * SLOT == WEAPON_SECONDS_OFFSET);
static_assert(WEAPON_SECONDS_OFFSET + 4 * GameStatistics::NUMWEAPONS == WEAPON_SAMPLES_OFFSET);
static_assert(POWER_LEVEL_SUM_OFFSET + 8 == GameStatistics::STORED_SIZE);

// Adds in 64 bits and clamps. For example, INT32_MAX + 1 stays INT32_MAX.
int32_t saturatedSum(int32_t a, int32_t b)
{
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// Returns true only when the value was replaced, so validate can count it.
bool finiteOrZero(double& v)
{
    if (std::isfinite(v))
        return false;
    v = 0.0;
    return true;
}

} // namespace

void GameStatistics::write(uint8_t* out) const
{
    // Zeroing first leaves the upper four bytes of each slot and the filler at 244 as zeros.
    std::memset(out, 0, STORED_SIZE);
    for (size_t i = 0; i < NUMSLOTS; ++i)
        if (SLOTTED[i])
            stored::putI32(out, i * SLOT, this->*SLOTTED[i]);
    stored::putF64(out, TIME_OFFSET, time);
    for (int w = 0; w < NUMWEAPONS; ++w)
        stored::putI32(out, WEAPON_SECONDS_OFFSET + 4 * w, weaponSeconds[w]);
    stored::putI32(out, WEAPON_SAMPLES_OFFSET, weaponSampleCount);
    stored::putF64(out, FRAME_RATE_SUM_OFFSET, frameRateSum);
    stored::putF64(out, POWER_LEVEL_SUM_OFFSET, powerLevelSum);
}

void GameStatistics::read(const uint8_t* in)
{
    for (size_t i = 0; i < NUMSLOTS; ++i)
        if (SLOTTED[i])
            this->*SLOTTED[i] = stored::getI32(in, i * SLOT);
    time = stored::getF64(in, TIME_OFFSET);
    for (int w = 0; w < NUMWEAPONS; ++w)
        weaponSeconds[w] = stored::getI32(in, WEAPON_SECONDS_OFFSET + 4 * w);
    weaponSampleCount = stored::getI32(in, WEAPON_SAMPLES_OFFSET);
    frameRateSum = stored::getF64(in, FRAME_RATE_SUM_OFFSET);
    powerLevelSum = stored::getF64(in, POWER_LEVEL_SUM_OFFSET);
}

int GameStatistics::validate()
{
    // Adds three bools, so the result is 0 to 3.
    return finiteOrZero(time) + finiteOrZero(frameRateSum) + finiteOrZero(powerLevelSum);
}

bool GameStatistics::isSound() const
{
    // The null `time` entry is skipped here; `time` is checked with the doubles below.
    for (int32_t GameStatistics::* field : SLOTTED)
        if (field && this->*field < 0)
            return false;
    for (int32_t seconds : weaponSeconds)
        if (seconds < 0)
            return false;
    for (double v : {time, frameRateSum, powerLevelSum})
        if (!std::isfinite(v) || v < 0.0)
            return false;
    return weaponSampleCount >= 0;
}

void GameStatistics::merge(const GameStatistics& other)
{
    for (int32_t GameStatistics::* field : SLOTTED)
        if (field && field != &GameStatistics::largestMultikill)
            this->*field = saturatedSum(this->*field, other.*field);
    largestMultikill = std::max(largestMultikill, other.largestMultikill);
    time += other.time;
    for (int i = 0; i < NUMWEAPONS; ++i)
        weaponSeconds[i] = saturatedSum(weaponSeconds[i], other.weaponSeconds[i]);
    weaponSampleCount = saturatedSum(weaponSampleCount, other.weaponSampleCount);
    frameRateSum += other.frameRateSum;
    powerLevelSum += other.powerLevelSum;
    // The score is at most INT32_MAX after the sum, so this loop runs at most twice. For example,
    // 999999999 + 5 becomes 4 with one billion carried. Exactly 1000000000 is not carried.
    while (score > SCORE_CARRY) {
        score -= SCORE_CARRY;
        scoreBillions = saturatedSum(scoreBillions, 1);
    }
    // Halves both counters once, so 1200000000 spawned becomes 600000000, and the damage dealt is
    // halved with it.
    if (enemyHealthSpawned > HEALTH_LIMIT) {
        enemyHealthSpawned /= 2;
        enemyDamageDealt /= 2;
    }
}
