#pragma once
// A heavier chaingun bullet: more damage, a thicker streak.
#include "game/player/weapons/BulletGatling0.h"

class BulletGatling1 : public BulletGatling0 {
    OVX_DECLARE_CLASS();

public:
    BulletGatling1();
};
