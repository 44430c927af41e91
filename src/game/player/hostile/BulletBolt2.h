#pragma once
// The second bolt sheet, four cycles a second.
#include "game/player/hostile/BulletBolt.h"

class BulletBolt2 : public BulletBolt {
    OVX_DECLARE_CLASS();

public:
    BulletBolt2();
};
