/*
 * Sets the fork's stats: the fork damage kind, damage 300, removal on its first hit, counting as a
 * shot, an 8-unit hit radius and the first fork skin.
 */
#include "game/player/weapons/BulletFork.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletFork, StraightShot, classIdOf(L"BulletFork"))

BulletFork::BulletFork()
{
    damageKind = KIND_FORK;
    damage = 300;
    bDiesOnHit = true;
    bCountsAsShot = true;
    hitRadius = HIT_RADIUS;
    useSkin(L"bulletFork:0");
}
