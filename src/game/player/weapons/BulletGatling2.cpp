/*
 * Keeps the Gatling0 picture and hit flare, with damage 120 and a full-width streak.
 */
#include "game/player/weapons/BulletGatling2.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletGatling2, BulletGatling0, classIdOf(L"BulletGatling2"))

BulletGatling2::BulletGatling2()
{
    damage = 120;
    widthFactor = 1.0f;
}
