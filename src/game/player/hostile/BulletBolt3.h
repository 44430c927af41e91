#pragma once
// The third bolt sheet, four cycles a second.
#include "game/player/hostile/BulletBolt.h"

class BulletBolt3 : public BulletBolt {
    OVX_DECLARE_CLASS();

public:
    BulletBolt3();
};
