#pragma once
#include "game/player/hostile/BulletElectricityArc.h"

// The egg cannon's straight arc, 2400 long at three times the size.
class BulletElectricityArcA : public BulletElectricityArc {
    OVX_DECLARE_CLASS();

public:
    BulletElectricityArcA();
};
