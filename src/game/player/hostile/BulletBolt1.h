#pragma once
// The first bolt sheet, four cycles a second.
#include "game/player/hostile/BulletBolt.h"

class BulletBolt1 : public BulletBolt {
    OVX_DECLARE_CLASS();

public:
    BulletBolt1();
};
