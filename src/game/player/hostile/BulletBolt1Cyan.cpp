/*
 * Tints the first bolt cyan and inherits its sheet and rate unchanged.
 */
#include "game/player/hostile/BulletBolt1Cyan.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletBolt1Cyan, BulletBolt1, classIdOf(L"BulletBolt1Cyan"))

BulletBolt1Cyan::BulletBolt1Cyan()
{
    color = 0xFF00FFFFu;
}
