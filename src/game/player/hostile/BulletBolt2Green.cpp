/*
 * Tints the second bolt green and inherits its sheet and rate unchanged.
 */
#include "game/player/hostile/BulletBolt2Green.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletBolt2Green, BulletBolt2, classIdOf(L"BulletBolt2Green"))

BulletBolt2Green::BulletBolt2Green()
{
    color = 0xFF80FF00u;
}
