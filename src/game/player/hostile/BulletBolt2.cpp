/*
 * Gives the bare bolt its second sheet, cycling four times a second.
 */
#include "game/player/hostile/BulletBolt2.h"

#include "engine/core/RuntimeClass.h"
#include "game/player/hostile/HostileShot.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletBolt2, BulletBolt, classIdOf(L"BulletBolt2"))

BulletBolt2::BulletBolt2()
{
    animation = hostile::sheetNamed(L"bulletBolt2");
    animationRate = 4.0f;
}
