/*
 * The first Photon Swarm streak: damage 100, ribbon bulletSwarm:0, flare flareMy:2.
 */
#include "game/player/weapons/BulletSwarm0.h"

#include "engine/core/RuntimeClass.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(BulletSwarm0, BulletSwarm, classIdOf(L"BulletSwarm0"))

BulletSwarm0::BulletSwarm0()
{
    damage = 100;
    usePictures(L"bulletSwarm:0", L"flareMy:2");
}
