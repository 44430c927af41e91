#pragma once
// The second bolt tinted green.
#include "game/player/hostile/BulletBolt2.h"

class BulletBolt2Green : public BulletBolt2 {
    OVX_DECLARE_CLASS();

public:
    BulletBolt2Green();
};
