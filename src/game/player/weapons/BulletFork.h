#pragma once
// The Utensil Poker's thrown fork: a straight shot at a fixed speed that
// sticks into the first enemy it touches.
#include "game/player/weapons/StraightShot.h"

class BulletFork : public StraightShot {
    OVX_DECLARE_CLASS();

public:
    static constexpr float HIT_RADIUS = 8.0f; // added to the shape's radius

    BulletFork();
};
