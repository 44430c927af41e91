/*
 * Registers the chef wave and gives OneBossWave its settings: spawn BossChefA, speech 1579, the
 * Boss start, and no scale or scroll override.
 */
#include "game/waves/bosses/WaveBossChef.h"

#include "engine/core/RuntimeClass.h"
#include "game/bosses/chef/BossChefA.h"
#include "game/waves/WaveClass.h"

DEFINE_WAVE_CLASS(WaveBossChef)
DEFINE_WAVE_MESSAGE(WaveBossChef, Start, 0x55219ed1u)
DEFINE_WAVE_MESSAGE(WaveBossChef, CreateWave, 0x7a18398au)

WaveBossChef::WaveBossChef() : OneBossWave({&spawnBoss<BossChefA>, 1579, WaveStart::Boss, 0.0f, false, 0.0f})
{
    applyIndexedSettings(*this);
}
