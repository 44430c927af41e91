#pragma once
// The harmless egg white: wrapped in 102 weak chips, it crosses the play
// field from one width right of the centre to one width left and is gone
// without a kill.
#include "game/bosses/motherhen/BossMotherHen4.h"

class BossMotherHen4EggWhite : public BossMotherHen4 {
    OVX_DECLARE_CLASS();

public:
    static constexpr int CHIP_HEALTH = 10;
    static constexpr float SPEED = 300.0f; // units per second

    // Drawn as a waving grid over "bossMotherHen4EggWhite:0".
    BossMotherHen4EggWhite();

    // The group's tick, then on clients the grid's wave.
    void tick(double time, double dt) override;
    // The crossing and the chips.
    void local_init() override;
};
