#pragma once
// A crab tentacle whose tip is a laser emitter. It has no cycle of its own:
// the crab poses it and tells its tip when to fire.
#include "game/bosses/crab/CrabTentacle.h"

class CrabSegmentLaser;

class CrabTentacleLaser : public CrabTentacle {
    OVX_DECLARE_CLASS();

public:
    static constexpr float TIP_X = 96.0f;

    // The limb, then the emitter tip (chainScale 0.75 for limb types 1 and
    // 2, else 0.5625).
    void local_construct(const Vector3& at, float angle, int type) override;
    void construct(const Vector3& at, float angle, int type) override;

    // The tip's chainScale for a tentacle of limb `type`.
    static float tipChainScale(int type);
    // The tip (the last member); null, logged, when the last member is no
    // emitter (a copy still arriving, say).
    CrabSegmentLaser* getLaserSegment() const;
};
