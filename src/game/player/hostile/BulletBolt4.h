#pragma once
// The fourth bolt sheet, four cycles a second.
#include "game/player/hostile/BulletBolt.h"

class BulletBolt4 : public BulletBolt {
    OVX_DECLARE_CLASS();

public:
    BulletBolt4();
};
