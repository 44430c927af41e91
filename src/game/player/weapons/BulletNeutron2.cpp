/*
 * The heaviest neutron bolt with damage 500, hit radius 8, speed 576 and picture 2.
 */
#include "game/player/weapons/BulletNeutron2.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletNeutron2, BulletNeutron, classIdOf(L"BulletNeutron2"))

BulletNeutron2::BulletNeutron2()
{
    damage = 500;
    hitRadius = 8.0f;
    speed = 576.0f;
    useSkin(L"bulletNeutron:2");
}
