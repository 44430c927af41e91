#pragma once
// The third bolt tinted yellow.
#include "game/player/hostile/BulletBolt3.h"

class BulletBolt3Yellow : public BulletBolt3 {
    OVX_DECLARE_CLASS();

public:
    BulletBolt3Yellow();
};
