/*
 * Tints the third bolt yellow and inherits its sheet and rate unchanged.
 */
#include "game/player/hostile/BulletBolt3Yellow.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletBolt3Yellow, BulletBolt3, classIdOf(L"BulletBolt3Yellow"))

BulletBolt3Yellow::BulletBolt3Yellow()
{
    color = 0xFFFFFF00u;
}
