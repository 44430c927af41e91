#pragma once
// A chick the crab boss throws: it tumbles along a straight line and hits the
// first ship it touches (radius 10).
#include "game/player/DamageSource.h"

class BulletLaunchChick : public DamageSource {
    OVX_DECLARE_CLASS();

public:
    static constexpr float RADIUS = 10.0f;

    BulletLaunchChick();

    void tick(double time, double dt) override;
    // GameObject's part, then the speed as a 16-bit float.
    void netReplicate(Packet& packet) override;

    void launch(const Vector3& position, float heading, float speed);
    virtual void local_launch(const Vector3& position, float heading, float speed);

    float speed = 0.0f;
    float spin = 0.0f; // radians per second, this machine's own
};
