#pragma once
// A railgun streak of damage 100.
#include "game/player/weapons/BulletMachineGun.h"

class BulletMachineGun1 : public BulletMachineGun {
    OVX_DECLARE_CLASS();

public:
    BulletMachineGun1();
};
