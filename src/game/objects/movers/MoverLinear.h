#pragma once
// A leg at a constant velocity, heading along it. With bRemoveOffscreen the
// server takes the enemy away, without a kill, once it is off screen and
// beyond the play field in its direction of travel; an enemy still flying
// into the field is kept.
#include "game/objects/Mover.h"

class MoverLinear : public Mover {
    OVX_DECLARE_CLASS();

public:
    // Mover's part, velocity x, y (16-bit floats), bRemoveOffscreen (bit).
    void netReplicate(Packet& packet) override;
    void step(double time, double dt) override;
    void local_start(const Vector3& startPosition, float startAngle, Enemy* startTarget) override;

    // Remote sender; the velocity rounded to 16 bits first, z not carried.
    void setVelocity(const Vector3& newVelocity, bool bRemove);
    virtual void local_setVelocity(const Vector3& newVelocity, bool bRemove);

    bool bRemoveOffscreen = false;
    Vector3 velocity; // units a second
};
