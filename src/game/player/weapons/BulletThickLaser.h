#pragma once
// The egg cannon's red laser: a fast streak three times its picture's size,
// 32 units wide before scaling (a shape within its radius plus 48 of the
// line is hit), doing 1 damage of no kind; a white flare where it strikes,
// at any detail.
#include "game/player/weapons/BulletFast.h"

class BulletThickLaser : public BulletFast {
    OVX_DECLARE_CLASS();

public:
    BulletThickLaser();
    void local_hit(CollisionShape* shape, const Vector3& point) override;
};
