/*
 * Implements an anchor that copies its mover controller's position, and its angle unless the
 * rotation mode is 6, into its own pose each tick. It counts nowhere and is not essential.
 */
#include "game/enemies/droids/AnchorEnemy.h"

#include "engine/core/RuntimeClass.h"
#include "engine/core/Ovx.h"
#include "game/objects/MoverController.h"

OVX_DEFINE_NETWORKED_CLASS_ID(AnchorEnemy, Enemy, classIdOf(L"AnchorEnemy"))

AnchorEnemy::AnchorEnemy()
{
    bCounts = false;
    bEssential = false;
    // With the enemy debug flag set it gets a colour.
    if (ovx && (ovx->debugLevel & DEBUG_ENEMIES))
        color = 0xFFFF00FFu;
}

void AnchorEnemy::tick(double time, double dt)
{
    if (MoverController* mc = getMoverController()) {
        mc->tick(time, dt);
        position = mc->position;
        update();
        if (mc->rotationMode != 6) {
            rotation.z = mc->rotation;
            update();
        }
    }
    Enemy::tick(time, dt);
}
