/*
 * Plays the shared boss script. start runs the settings' start kind, then lets a set scroll angle
 * or a positive scale replace what it left. createWave shows the line when its id is nonzero, then
 * spawns the boss.
 */
#include "game/waves/bosses/OneBossWave.h"

#include "game/waves/WaveStarts.h"

OneBossWave::OneBossWave(const OneBoss& newSettings) : settings(newSettings) {}

void OneBossWave::start()
{
    runWaveStart(*this, settings.start);
    if (settings.bTurn)
        scrollAngle = settings.scrollAngle;
    if (settings.scale > 0.0f)
        playfieldScale = settings.scale;
}

void OneBossWave::local_createWave()
{
    WaveScript s;
    if (settings.speechText)
        s.speech(settings.speechText);
    settings.spawnBoss(s);
}
