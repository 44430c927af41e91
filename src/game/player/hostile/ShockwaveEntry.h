#pragma once
// The construct entry of the shockwave (a class of the enemies library, made
// from here through createHigher by its registered name "Shockwave"). The
// caller makes it, registers it with the network role, calls construct,
// then post-replicates, post-spawns and links it.
#include "engine/present/Math3D.h"

#include <cstdint>

class OvxBase;

class ShockwaveEntry {
public:
    ShockwaveEntry() = default;
    virtual ~ShockwaveEntry() = default;
    ShockwaveEntry(const ShockwaveEntry&) = delete;
    ShockwaveEntry& operator=(const ShockwaveEntry&) = delete;

    // Every machine starts the wave for `owner` (a player) at `position`,
    // growing to `radius` at `rate` lives per second, its damage falling from
    // `startDamage` to `endDamage`, of kind `damageKind`.
    virtual void construct(OvxBase* owner, const Vector3& position, float radius, int32_t startDamage,
                           int32_t endDamage, uint32_t damageKind, float rate) = 0;
};
