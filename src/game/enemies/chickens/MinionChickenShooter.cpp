/*
 * Makes the shooter a minion that counts in no statistic; after Chicken's replication step it is
 * worth 1 base point.
 */
#include "game/enemies/chickens/MinionChickenShooter.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_ID(MinionChickenShooter, ChickenShooter, classIdOf(L"MinionChickenShooter"))

MinionChickenShooter::MinionChickenShooter()
{
    bCounts = false;
}

void MinionChickenShooter::netPostReplicate()
{
    Chicken::netPostReplicate();
    basePoints = 1;
}
