/*
 * Registers the strength-1 laser barrel with damage 200, level 1, half width 6.
 */
#include "game/player/weapons/OutletLaser1.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(OutletLaser1, OutletLaser, 0xd782c006u)

OutletLaser1::OutletLaser1()
{
    damage = 200;
    level = 1;
    halfWidth = 6.0f;
}
