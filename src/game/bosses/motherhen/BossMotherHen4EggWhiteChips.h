#pragma once
// A chip of the flying egg white's shell: worth a single point.
#include "game/bosses/motherhen/BossMotherHen4Chips.h"

class BossMotherHen4EggWhiteChips : public BossMotherHen4Chips {
    OVX_DECLARE_CLASS();

public:
    BossMotherHen4EggWhiteChips();
};
