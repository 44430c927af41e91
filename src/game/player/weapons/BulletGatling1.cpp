/*
 * Keeps the Gatling0 picture and hit flare, raising damage to 90 and the width factor to 0.85.
 */
#include "game/player/weapons/BulletGatling1.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletGatling1, BulletGatling0, classIdOf(L"BulletGatling1"))

BulletGatling1::BulletGatling1()
{
    damage = 90;
    widthFactor = 0.85f;
}
