/*
 * Derives from BulletBolt1 directly, so it sets both the doubled size and the magenta tint itself.
 */
#include "game/player/hostile/BulletBolt1LargeMagenta.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletBolt1LargeMagenta, BulletBolt1, classIdOf(L"BulletBolt1LargeMagenta"))

BulletBolt1LargeMagenta::BulletBolt1LargeMagenta()
{
    setSize(2.0f);
    color = 0xFFFF00FFu;
}
