/*
 * Gives the bare bolt its first sheet, cycling four times a second.
 */
#include "game/player/hostile/BulletBolt1.h"

#include "engine/core/RuntimeClass.h"
#include "game/player/hostile/HostileShot.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletBolt1, BulletBolt, classIdOf(L"BulletBolt1"))

BulletBolt1::BulletBolt1()
{
    animation = hostile::sheetNamed(L"bulletBolt1");
    animationRate = 4.0f;
}
