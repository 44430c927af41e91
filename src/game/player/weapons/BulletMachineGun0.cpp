/*
 * The lightest railgun streak: damage 70, a flare at 0.75 scale, and the keys ending :0 and :3 for
 * the two looks.
 */
#include "game/player/weapons/BulletMachineGun0.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletMachineGun0, BulletMachineGun, classIdOf(L"BulletMachineGun0"))

BulletMachineGun0::BulletMachineGun0()
{
    damage = 70;
    flareScale = 0.75f;
    setSources(L"bulletMachineGun:0", L"bulletMachineGun:3");
}
