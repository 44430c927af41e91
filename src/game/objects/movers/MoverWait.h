#pragma once
// A leg that stays where the previous leg ended, for its wait time.
#include "game/objects/Mover.h"

class MoverWait : public Mover {
    OVX_DECLARE_CLASS();

public:
    void local_start(const Vector3& startPosition, float startAngle, Enemy* startTarget) override;

    // Remote sender: the wait is the leg's duration (seconds, rounded to the
    // message's 16 bits first).
    void setWaitTime(double seconds);
    virtual void local_setWaitTime(double seconds);
};
