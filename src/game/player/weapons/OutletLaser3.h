#pragma once
// The Laser Cannon's barrel of strength 3: damage 400, half width 10.0.
#include "game/player/weapons/OutletLaser.h"

class OutletLaser3 : public OutletLaser {
    OVX_DECLARE_CLASS();

public:
    OutletLaser3();
};
