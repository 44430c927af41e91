#pragma once
// The huge second bolt tinted red.
#include "game/player/hostile/BulletBolt2Huge.h"

class BulletBolt2HugeRed : public BulletBolt2Huge {
    OVX_DECLARE_CLASS();

public:
    BulletBolt2HugeRed();
};
