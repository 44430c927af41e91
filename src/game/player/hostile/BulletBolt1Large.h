#pragma once
// The first bolt at twice the size.
#include "game/player/hostile/BulletBolt1.h"

class BulletBolt1Large : public BulletBolt1 {
    OVX_DECLARE_CLASS();

public:
    BulletBolt1Large();
};
