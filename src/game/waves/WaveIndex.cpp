#include "game/waves/WaveIndex.h"

#include "engine/core/RuntimeClass.h"

namespace {

// A row marked as hashed holds its name's hash; every other row holds an id
// that is not (the listed ids win over the names).
constexpr bool hashFlagsHold()
{
    for (const WaveClassInfo& c : WaveIndex::CLASSES)
        if ((classIdOf(c.name) == c.classId) != c.bNameHash)
            return false;
    return true;
}
static_assert(hashFlagsHold(), "a wave class id and its name's hash disagree with the row's flag");

// Every wave number belongs to one class, with a variant the wave base takes.
constexpr bool everyWaveOnce()
{
    int seen[120] = {};
    for (const WaveClassInfo& c : WaveIndex::CLASSES)
        for (int i = 0; i < c.numUses; ++i) {
            const int wave = c.uses[i].wave;
            if (wave < 0 || wave >= 120 || c.uses[i].variant < 0 || c.uses[i].variant > 7)
                return false;
            ++seen[wave];
        }
    for (int n : seen)
        if (n != 1)
            return false;
    return true;
}
static_assert(everyWaveOnce(), "a wave number has no class or two in the wave index");

constexpr bool idsUnique()
{
    for (int i = 0; i < WaveIndex::NUM_CLASSES; ++i)
        for (int j = i + 1; j < WaveIndex::NUM_CLASSES; ++j)
            if (WaveIndex::CLASSES[i].classId == WaveIndex::CLASSES[j].classId)
                return false;
    return true;
}
static_assert(idsUnique(), "two wave classes share an id");
static_assert(WaveIndex::NUM_CLASSES == 76, "55 classes of the first two groups and 21 of the third");

} // namespace
