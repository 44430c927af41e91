/*
 * Registers the egg city wave and gives OneBossWave its settings: spawn BossEggCity, no speech
 * (0), and the Boss start at scale 3 with the scroll angle set to π.
 */
#include "game/waves/bosses/WaveBossEggCity.h"

#include "engine/core/RuntimeClass.h"
#include "game/bosses/city/BossEggCity.h"
#include "game/waves/WaveClass.h"

DEFINE_WAVE_CLASS(WaveBossEggCity)
DEFINE_WAVE_MESSAGE(WaveBossEggCity, Start, 0x0e5ffd87u)
DEFINE_WAVE_MESSAGE(WaveBossEggCity, CreateWave, 0xa9e62400u)

WaveBossEggCity::WaveBossEggCity() : OneBossWave({&spawnBoss<BossEggCity>, 0, WaveStart::Boss, 3.0f, true, 3.1415927f})
{
    applyIndexedSettings(*this);
}
