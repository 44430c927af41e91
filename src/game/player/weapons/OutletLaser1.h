#pragma once
// The Laser Cannon's barrel of strength 1: damage 200, half width 6.0.
#include "game/player/weapons/OutletLaser.h"

class OutletLaser1 : public OutletLaser {
    OVX_DECLARE_CLASS();

public:
    OutletLaser1();
};
