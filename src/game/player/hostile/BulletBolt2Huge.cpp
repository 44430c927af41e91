/*
 * Scales the second bolt sixfold, giving it a hit radius of 48.
 */
#include "game/player/hostile/BulletBolt2Huge.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletBolt2Huge, BulletBolt2, classIdOf(L"BulletBolt2Huge"))

BulletBolt2Huge::BulletBolt2Huge()
{
    setSize(6.0f);
}
