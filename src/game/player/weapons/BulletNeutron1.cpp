/*
 * A heavier neutron bolt with damage 300, hit radius 5, speed 544 and picture 1.
 */
#include "game/player/weapons/BulletNeutron1.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletNeutron1, BulletNeutron, classIdOf(L"BulletNeutron1"))

BulletNeutron1::BulletNeutron1()
{
    damage = 300;
    hitRadius = 5.0f;
    speed = 544.0f;
    useSkin(L"bulletNeutron:1");
}
