/*
 * The stronger Photon Swarm streak: damage 150, ribbon bulletSwarm:1, flare flareMy:1.
 */
#include "game/player/weapons/BulletSwarm1.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletSwarm1, BulletSwarm, classIdOf(L"BulletSwarm1"))

BulletSwarm1::BulletSwarm1()
{
    damage = 150;
    usePictures(L"bulletSwarm:1", L"flareMy:1");
}
