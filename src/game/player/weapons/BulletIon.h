#pragma once
// The Ion Blaster's ball: a straight shot that leaves the muzzle slowly and
// accelerates, is removed off screen before its hit test, and bursts into a
// few sparks at High detail where it hits.
#include "game/player/weapons/StraightShot.h"

class BulletIon : public StraightShot {
    OVX_DECLARE_CLASS();

public:
    static constexpr float LAUNCH_SPEED = 128.0f; // units per second

    BulletIon();

    // GameObject's part, then the speed as a raw float: a joining copy goes
    // on at the exact speed.
    void netReplicate(Packet& packet) override;
    void local_hit(CollisionShape* shape, const Vector3& point) override;
};
