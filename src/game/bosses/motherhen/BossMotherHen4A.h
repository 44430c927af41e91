#pragma once
// The mother-hen ship of its boss wave: it flies in from the right, then
// wanders the right half of the play field for good, carrying its yolk
// structure and the 102 chips of its shell.
#include "game/bosses/motherhen/BossMotherHen4.h"

class BossMotherHen4A : public BossMotherHen4 {
    OVX_DECLARE_CLASS();

public:
    static constexpr int CHIP_HEALTH = 500;

    // The flight, the structure (the first member), then chips 0 to 101.
    void local_init() override;
};
