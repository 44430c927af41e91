#pragma once
// A railgun streak of damage 150.
#include "game/player/weapons/BulletMachineGun.h"

class BulletMachineGun2 : public BulletMachineGun {
    OVX_DECLARE_CLASS();

public:
    BulletMachineGun2();
};
