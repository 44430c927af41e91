/*
 * Tints the fourth bolt red and inherits its sheet and rate unchanged.
 */
#include "game/player/hostile/BulletBolt4Red.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletBolt4Red, BulletBolt4, classIdOf(L"BulletBolt4Red"))

BulletBolt4Red::BulletBolt4Red()
{
    color = 0xFFFF0000u;
}
