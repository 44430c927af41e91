/*
 * The heaviest railgun streak: damage 150, a flare at 1.25 scale, and the keys ending :2 and :5
 * for the two looks.
 */
#include "game/player/weapons/BulletMachineGun2.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletMachineGun2, BulletMachineGun, classIdOf(L"BulletMachineGun2"))

BulletMachineGun2::BulletMachineGun2()
{
    damage = 150;
    flareScale = 1.25f;
    setSources(L"bulletMachineGun:2", L"bulletMachineGun:5");
}
