#pragma once
// The Laser Cannon's barrel of strength 2: damage 300, half width 8.0.
#include "game/player/weapons/OutletLaser.h"

class OutletLaser2 : public OutletLaser {
    OVX_DECLARE_CLASS();

public:
    OutletLaser2();
};
