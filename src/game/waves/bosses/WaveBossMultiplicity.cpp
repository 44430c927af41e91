/*
 * Builds one splitting group with a super chick B as its member. Settings and start come from the
 * indexed tables, and after the base clearing the ship speaks a line.
 */
#include "game/waves/bosses/WaveBossMultiplicity.h"

#include "game/bosses/chicks/BossSuperchickB.h"
#include "game/objects/EnemyGroupSplitting.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/WaveStarts.h"

DEFINE_WAVE_CLASS(WaveBossMultiplicity)
DEFINE_WAVE_MESSAGE(WaveBossMultiplicity, Start, 0x705eed44u)
DEFINE_WAVE_MESSAGE(WaveBossMultiplicity, CreateWave, 0x4343e4ddu)
DEFINE_WAVE_MESSAGE(WaveBossMultiplicity, ClearPlayfield, 0x924d9dddu)

WaveBossMultiplicity::WaveBossMultiplicity()
{
    applyIndexedSettings(*this);
}

void WaveBossMultiplicity::start()
{
    runIndexedStart(*this);
}

void WaveBossMultiplicity::local_createWave()
{
    WaveScript s;
    auto* group = s.spawnEnemy<EnemyGroupSplitting>();
    // Made with make rather than spawnEnemy, so it reaches play only through the group's addMember
    // below.
    auto* boss = s.make<BossSuperchickB>([](BossSuperchickB& b) { b.init(); });
    group->addMember(boss);
}

void WaveBossMultiplicity::local_clearPlayfield()
{
    // The base clearing runs first, so the line follows it.
    Wave::local_clearPlayfield();
    WaveScript s;
    s.speech(TEXT_HARD);
}
