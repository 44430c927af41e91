#pragma once
// The point leg: the enemy sits on a point (in world units, or in a target
// enemy's frame). Started, it keeps its own point; it ends only by a
// duration, and without one it is the end of the program.
#include "game/objects/Mover.h"

class MoverPoint : public Mover {
    OVX_DECLARE_CLASS();

public:
    // Remote: every machine runs local_setPoint with (x, y, 0), rounded to
    // the message's 16 bits on the sender too.
    void setPoint(const Vector3& point, float pointAngle);
    virtual void local_setPoint(const Vector3& point, float pointAngle);
};
