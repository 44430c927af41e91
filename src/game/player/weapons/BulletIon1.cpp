/*
 * Widens the ion ball's hit radius to 10 and doubles its damage to 200, with the larger skin.
 */
#include "game/player/weapons/BulletIon1.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletIon1, BulletIon, classIdOf(L"BulletIon1"))

BulletIon1::BulletIon1()
{
    hitRadius = 10.0f;
    damage = 200;
    useSkin(L"bulletIon:1");
}
