/*
 * Tints the huge second bolt red and keeps the sixfold size inherited from BulletBolt2Huge.
 */
#include "game/player/hostile/BulletBolt2HugeRed.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletBolt2HugeRed, BulletBolt2Huge, classIdOf(L"BulletBolt2HugeRed"))

BulletBolt2HugeRed::BulletBolt2HugeRed()
{
    color = 0xFFFF0000u;
}
