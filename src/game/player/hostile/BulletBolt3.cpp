/*
 * Gives the bare bolt its third sheet, cycling four times a second.
 */
#include "game/player/hostile/BulletBolt3.h"

#include "engine/core/RuntimeClass.h"
#include "game/player/hostile/HostileShot.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletBolt3, BulletBolt, classIdOf(L"BulletBolt3"))

BulletBolt3::BulletBolt3()
{
    animation = hostile::sheetNamed(L"bulletBolt3");
    animationRate = 4.0f;
}
