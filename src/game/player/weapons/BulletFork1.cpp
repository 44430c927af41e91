/*
 * Raises the inherited fork's damage to 450 and swaps its skin; every other stat comes from
 * BulletFork.
 */
#include "game/player/weapons/BulletFork1.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletFork1, BulletFork, classIdOf(L"BulletFork1"))

BulletFork1::BulletFork1()
{
    damage = 450;
    useSkin(L"bulletFork:1");
}
