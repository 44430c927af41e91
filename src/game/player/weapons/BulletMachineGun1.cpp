/*
 * The middle railgun streak: damage 100, a flare at full scale, and the keys ending :1 and :4 for
 * the two looks.
 */
#include "game/player/weapons/BulletMachineGun1.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletMachineGun1, BulletMachineGun, classIdOf(L"BulletMachineGun1"))

BulletMachineGun1::BulletMachineGun1()
{
    damage = 100;
    flareScale = 1.0f;
    setSources(L"bulletMachineGun:1", L"bulletMachineGun:4");
}
