#pragma once
// The first bolt tinted cyan.
#include "game/player/hostile/BulletBolt1.h"

class BulletBolt1Cyan : public BulletBolt1 {
    OVX_DECLARE_CLASS();

public:
    BulletBolt1Cyan();
};
