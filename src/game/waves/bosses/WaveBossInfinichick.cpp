/*
 * Builds the twin-chick wave. start takes its kind from the wave's index row, and createWave
 * spawns two chicks numbered 0 and 1, then a fence between them.
 */
#include "game/waves/bosses/WaveBossInfinichick.h"

#include "game/bosses/chicks/BossInfinichickA.h"
#include "game/enemies/fences/Fence.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/WaveStarts.h"

DEFINE_WAVE_CLASS(WaveBossInfinichick)
DEFINE_WAVE_MESSAGE(WaveBossInfinichick, Start, 0x1a2795fau)
DEFINE_WAVE_MESSAGE(WaveBossInfinichick, CreateWave, 0x14b05953u)

namespace {

constexpr int TWINS = 2;
constexpr float FENCE_INSET = 60.0f; // units from each chick
constexpr float FENCE_SCALE = 2.0f;
constexpr double FENCE_ON = 1.0;     // seconds
constexpr double FENCE_OFF = 1.0;
constexpr double FENCE_FIRST = 5.0;  // seconds after the formation call

} // namespace

WaveBossInfinichick::WaveBossInfinichick()
{
    applyIndexedSettings(*this);
}

void WaveBossInfinichick::start()
{
    runIndexedStart(*this);
}

void WaveBossInfinichick::local_createWave()
{
    WaveScript s;
    BossInfinichickA* twins[TWINS] = {};
    // Each chick's number is set during its set-up, before it is posted, and the lambda copies i.
    for (int i = 0; i < TWINS; ++i)
        twins[i] = s.spawnEnemy<BossInfinichickA>([i](BossInfinichickA& c) { c.setIndex(i); });
    // The fence is spawned after both chicks, so both end pointers are already filled. It takes on
    // and off times of 1 s each and a first time of 5 s.
    s.spawnEnemy<Fence>([&](Fence& f) {
        f.construct(twins[0], twins[1], FENCE_INSET, FENCE_SCALE, FENCE_ON, FENCE_OFF, FENCE_FIRST);
    });
}
