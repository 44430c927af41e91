/*
 * Doubles the first bolt's size, scale and hit radius together.
 */
#include "game/player/hostile/BulletBolt1Large.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletBolt1Large, BulletBolt1, classIdOf(L"BulletBolt1Large"))

BulletBolt1Large::BulletBolt1Large()
{
    setSize(2.0f);
}
