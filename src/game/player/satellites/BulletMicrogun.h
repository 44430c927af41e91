#pragma once
// The microgun satellite's streak: a heavy fast bullet; a hit shows a flare
// and four sparks thrown back from the target at High detail.
#include "game/player/weapons/BulletFast.h"

class BulletMicrogun : public BulletFast {
    OVX_DECLARE_CLASS();

public:
    BulletMicrogun();
    void local_hit(CollisionShape* shape, const Vector3& point) override;
};
