/*
 * Registers the first crab wave and gives OneBossWave its settings: spawn BossCrabA, speech 1573,
 * the Boss start, and no scale or scroll override.
 */
#include "game/waves/bosses/WaveBossCrabA.h"

#include "engine/core/RuntimeClass.h"
#include "game/bosses/crab/BossCrabA.h"
#include "game/waves/WaveClass.h"

DEFINE_WAVE_CLASS(WaveBossCrabA)
DEFINE_WAVE_MESSAGE(WaveBossCrabA, Start, 0x970c8b14u)
DEFINE_WAVE_MESSAGE(WaveBossCrabA, CreateWave, 0xed91d4adu)

WaveBossCrabA::WaveBossCrabA() : OneBossWave({&spawnBoss<BossCrabA>, 1573, WaveStart::Boss, 0.0f, false, 0.0f})
{
    applyIndexedSettings(*this);
}
