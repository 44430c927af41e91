#pragma once
// The script six boss waves share: the ship may say a line (a local game of
// one player), then one boss is spawned into the enemy layer and does the
// rest itself (entry, attacks, stages, death). The wave ends as every wave
// does, when no counted enemy is left. The classes differ only in the boss,
// the line and the start; each is registered under its own id and passes
// its settings here.
//
// The boss is made by its own constructor (spawnBoss below), so a build
// that lacks a wave's boss class does not link.
#include "game/flow/Wave.h"
#include "game/waves/WaveIndex.h"
#include "game/waves/WaveScript.h"

class Enemy;

struct OneBoss {
    Enemy* (*spawnBoss)(WaveScript& script);
    int speechText;    // 0: no line
    WaveStart start;   // Boss or EggCannon
    float scale;       // 0: as the start leaves it
    bool bTurn;        // the scroll angle below replaces the start's
    float scrollAngle; // radians
};

// The spawn of a boss of class `Boss`: made, registered, set up by its init
// call, posted and linked into the enemy layer.
template <class Boss>
Enemy* spawnBoss(WaveScript& script)
{
    return script.spawnEnemy<Boss>();
}

class OneBossWave : public Wave {
public:
    void start() override;
    void local_createWave() override;

    const OneBoss settings;

protected:
    // The class's own constructor then applies its row's texts (its class
    // record is known only there).
    explicit OneBossWave(const OneBoss& newSettings);
};
