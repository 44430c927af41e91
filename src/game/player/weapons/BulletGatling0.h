#pragma once
// The chaingun's lightest bullet: a streak shown whole from its launch (it
// does not grow out of the gun), half as thick as its picture. A hit shows a
// white flare at High detail.
#include "game/player/weapons/BulletFast.h"

class BulletGatling0 : public BulletFast {
    OVX_DECLARE_CLASS();

public:
    BulletGatling0();
    void local_hit(CollisionShape* shape, const Vector3& point) override;
};
