/*
 * Registers the strength-2 laser barrel with damage 300, level 2, half width 8.
 */
#include "game/player/weapons/OutletLaser2.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(OutletLaser2, OutletLaser, 0xd782c007u)

OutletLaser2::OutletLaser2()
{
    damage = 300;
    level = 2;
    halfWidth = 8.0f;
}
