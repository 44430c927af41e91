/*
 * Gives the bare bolt its fourth sheet, cycling four times a second.
 */
#include "game/player/hostile/BulletBolt4.h"

#include "engine/core/RuntimeClass.h"
#include "game/player/hostile/HostileShot.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletBolt4, BulletBolt, classIdOf(L"BulletBolt4"))

BulletBolt4::BulletBolt4()
{
    animation = hostile::sheetNamed(L"bulletBolt4");
    animationRate = 4.0f;
}
