#pragma once
// A railgun streak of damage 70.
#include "game/player/weapons/BulletMachineGun.h"

class BulletMachineGun0 : public BulletMachineGun {
    OVX_DECLARE_CLASS();

public:
    BulletMachineGun0();
};
