#pragma once
// An invisible moving reference point for a wave (a formation's centre that
// other enemies' legs follow): no look, no circles, no health, no points;
// it counts nowhere, never holds a wave open and is never dismissed.
#include "game/objects/Enemy.h"

class AnchorEnemy : public Enemy {
    OVX_DECLARE_CLASS();

public:
    AnchorEnemy();

    // The controller's position and (unless its rotation mode is 6) angle,
    // then Enemy's tick.
    void tick(double time, double dt) override;
};
