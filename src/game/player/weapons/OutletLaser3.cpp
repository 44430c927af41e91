/*
 * Registers the strength-3 laser barrel with damage 400, level 3, half width 10.
 */
#include "game/player/weapons/OutletLaser3.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(OutletLaser3, OutletLaser, 0xd782c008u)

OutletLaser3::OutletLaser3()
{
    damage = 400;
    level = 3;
    halfWidth = 10.0f;
}
