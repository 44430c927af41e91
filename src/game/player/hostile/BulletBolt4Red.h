#pragma once
// The fourth bolt tinted red.
#include "game/player/hostile/BulletBolt4.h"

class BulletBolt4Red : public BulletBolt4 {
    OVX_DECLARE_CLASS();

public:
    BulletBolt4Red();
};
