/*
 * Registers the third crab wave and gives OneBossWave its settings: spawn BossCrabC, speech 1575,
 * the Boss start with the scale replaced by 1.5, and no scroll override.
 */
#include "game/waves/bosses/WaveBossCrabC.h"

#include "engine/core/RuntimeClass.h"
#include "game/bosses/crab/BossCrabC.h"
#include "game/waves/WaveClass.h"

DEFINE_WAVE_CLASS(WaveBossCrabC)
DEFINE_WAVE_MESSAGE(WaveBossCrabC, Start, 0xdd9b6696u)
DEFINE_WAVE_MESSAGE(WaveBossCrabC, CreateWave, 0x4f788f6fu)

WaveBossCrabC::WaveBossCrabC() : OneBossWave({&spawnBoss<BossCrabC>, 1575, WaveStart::Boss, 1.5f, false, 0.0f})
{
    applyIndexedSettings(*this);
}
