/*
 * Each step runs on the server only, where it marks the enemy that owns this leg's controller as
 * dead. A missing controller or owner leaves everything as it is.
 */
#include "game/objects/movers/MoverRemove.h"

#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "game/objects/Enemy.h"
#include "game/objects/MoverController.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(MoverRemove, Mover, 0x5f0520b1u)

void MoverRemove::step(double, double)
{
    if (ServerOnlyBlock block; !block.bSkip) {
        const MoverController* c = getController();
        if (Enemy* e = c ? c->getOwner() : nullptr)
            e->bDead = true;
    }
}
