#pragma once
// The script six boss waves share: the ship may say a line (a local game of
// one player), then one boss is spawned into the enemy layer and does the
// rest itself (entry, attacks, stages, death). The wave ends as every wave
// does, when no counted enemy is left. The classes differ only in the boss,
// the line and the start; each is registered under its own id and passes
// its settings here.
//
// The boss is made by its class id through the class records, so a wave
// whose boss class the build lacks makes nothing (logged) and ends at once.
#include "game/flow/Wave.h"
#include "game/waves/WaveIndex.h"

#include <cstdint>

struct OneBoss {
    uint32_t bossClassId;
    int speechText;    // 0: no line
    WaveStart start;   // Boss or EggCannon
    float scale;       // 0: as the start leaves it
    bool bTurn;        // the scroll angle below replaces the start's
    float scrollAngle; // radians
};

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
