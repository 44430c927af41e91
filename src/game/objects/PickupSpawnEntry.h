#pragma once
// The construct entry of the pick-ups (coins, food, keys, atoms, gifts),
// filled by the pick-up classes of the enemies library and used through
// createHigher (HigherClass.h) by drops, the power-up top-up and the like.
// The caller makes the pick-up, registers it with the network role, then
// calls spawnPickup, which sends the pick-up's own spawn call.
#include "engine/present/Math3D.h"

class OvxBase;

class PickupSpawnEntry {
public:
    PickupSpawnEntry() = default;
    virtual ~PickupSpawnEntry() = default;
    PickupSpawnEntry(const PickupSpawnEntry&) = delete;
    PickupSpawnEntry& operator=(const PickupSpawnEntry&) = delete;

    // Every machine starts the pick-up at `position` (z is not carried).
    // `type` is the coin type (0 to 2), food type (0 to 9) or weapon type
    // (0 to 9) of the kinds that have one and is ignored by the others;
    // `player` is the player it is meant for, or null.
    virtual void spawnPickup(const Vector3& position, int type, OvxBase* player) = 0;
};
