/*
 * Registers the egg cannon wave and gives OneBossWave its settings: spawn BossEggCannonB, speech
 * 1568, and the EggCannon start, whose music, scroll angle and scale 3 stay as set.
 */
#include "game/waves/bosses/WaveBossEggCannon.h"

#include "engine/core/RuntimeClass.h"
#include "game/bosses/cannon/BossEggCannonB.h"
#include "game/waves/WaveClass.h"

DEFINE_WAVE_CLASS(WaveBossEggCannon)
DEFINE_WAVE_MESSAGE(WaveBossEggCannon, Start, 0xdda324abu)
DEFINE_WAVE_MESSAGE(WaveBossEggCannon, CreateWave, 0x11b1fda4u)

WaveBossEggCannon::WaveBossEggCannon() : OneBossWave({&spawnBoss<BossEggCannonB>, 1568, WaveStart::EggCannon, 0.0f, false, 0.0f})
{
    applyIndexedSettings(*this);
}
