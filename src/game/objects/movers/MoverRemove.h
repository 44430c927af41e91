#pragma once
// A leg that takes its enemy out of the game without a kill: no points, no
// drops, no kill statistics. The server marks the enemy dead on every step
// (its parent then destroys it everywhere); nothing after it is flown.
#include "game/objects/Mover.h"

class MoverRemove : public Mover {
    OVX_DECLARE_CLASS();

public:
    void step(double time, double dt) override;
};
