#pragma once
// The wingman's machine-gun streak: damage 50 of the laser kind, the
// railgun's third picture (the first in the alternative ship look), a flare
// on a hit in the other look's colour.
#include "game/player/weapons/BulletMachineGun.h"

class BulletMachineGunEnemy : public BulletMachineGun {
    OVX_DECLARE_CLASS();

public:
    BulletMachineGunEnemy();
};
