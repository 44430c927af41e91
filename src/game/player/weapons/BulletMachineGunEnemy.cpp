/*
 * A variant of laser kind with damage 50 and swapped flare colours, whose two looks use
 * BulletMachineGun2's keys in the other order.
 */
#include "game/player/weapons/BulletMachineGunEnemy.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletMachineGunEnemy, BulletMachineGun, classIdOf(L"BulletMachineGunEnemy"))

BulletMachineGunEnemy::BulletMachineGunEnemy()
{
    damageKind = KIND_LASER;
    damage = 50;
    bSwapFlareColours = true;
    setSources(L"bulletMachineGun:5", L"bulletMachineGun:2");
}
