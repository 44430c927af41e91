/*
 * Registers the second crab wave and gives OneBossWave its settings: spawn BossCrabB, speech 1574,
 * the Boss start, and no scale or scroll override.
 */
#include "game/waves/bosses/WaveBossCrabB.h"

#include "engine/core/RuntimeClass.h"
#include "game/bosses/crab/BossCrabB.h"
#include "game/waves/WaveClass.h"

DEFINE_WAVE_CLASS(WaveBossCrabB)
DEFINE_WAVE_MESSAGE(WaveBossCrabB, Start, 0x3a53f8d5u)
DEFINE_WAVE_MESSAGE(WaveBossCrabB, CreateWave, 0x1e85320eu)

WaveBossCrabB::WaveBossCrabB() : OneBossWave({&spawnBoss<BossCrabB>, 1574, WaveStart::Boss, 0.0f, false, 0.0f})
{
    applyIndexedSettings(*this);
}
