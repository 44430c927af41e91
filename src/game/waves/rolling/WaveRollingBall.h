#pragma once
// Wave 86, "Rolling Ball o' Poults": a ball of four rings about a carrier
// group that swings from side to side in the upper half of the field:
// 3 astronauts, 8 UFO gunners, then 24 chickens and 72 chicks in batches of
// 12 and 24, each ring spinning at its own speed. The enemies come in one by
// one from the upper border; a later batch of a ring enters only once the
// one before it is wiped out.
#include "game/flow/Wave.h"

class Enemy;
class WaveScript;

class WaveRollingBall : public Wave {
    OVX_DECLARE_CLASS();

public:
    WaveRollingBall();
    void start() override;
    void local_createWave() override;

    // One enemy of ring `type` (0 astronaut, 1 UFO gunner, 2 chicken,
    // 3 chick), made, set up and posted, in no container and with no place
    // yet. Any other type is a program fault (fatal).
    Enemy* helper_createEnemy(WaveScript& s, int type);
};
