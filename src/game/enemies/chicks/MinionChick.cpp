/*
 * Makes the chick a minion that counts in no statistic; after Chick's replication step it is worth
 * 1 base point.
 */
#include "game/enemies/chicks/MinionChick.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_ID(MinionChick, Chick, classIdOf(L"MinionChick"))

MinionChick::MinionChick()
{
    bCounts = false;
}

void MinionChick::netPostReplicate()
{
    Chick::netPostReplicate();
    basePoints = 1;
}
