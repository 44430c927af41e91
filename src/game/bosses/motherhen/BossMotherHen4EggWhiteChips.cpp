/*
 * Registers the egg-white chip as a networked chip class whose only change is its one-point score.
 */
#include "game/bosses/motherhen/BossMotherHen4EggWhiteChips.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_ID(BossMotherHen4EggWhiteChips, BossMotherHen4Chips,
                              classIdOf(L"BossMotherHen4EggWhiteChips"))

BossMotherHen4EggWhiteChips::BossMotherHen4EggWhiteChips()
{
    basePoints = 1;
}
