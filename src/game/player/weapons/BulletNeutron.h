#pragma once
// The Neutron Gun's green bolt in three strengths (the subclasses are
// bigger, faster and stronger): a straight shot that leaves a vent spark at
// High detail where it hits.
#include "game/player/weapons/StraightShot.h"

class BulletNeutron : public StraightShot {
    OVX_DECLARE_CLASS();

public:
    BulletNeutron();

    void local_hit(CollisionShape* shape, const Vector3& point) override;
};
