#pragma once
#include "game/player/hostile/BulletElectricityArcB.h"

// The super chick's sweeping arc, 1600 long and three times as wide at twice the size.
class BulletElectricityArcB2 : public BulletElectricityArcB {
    OVX_DECLARE_CLASS();

public:
    BulletElectricityArcB2();
};
