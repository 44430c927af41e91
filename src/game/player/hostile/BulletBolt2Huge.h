#pragma once
// The second bolt at six times the size.
#include "game/player/hostile/BulletBolt2.h"

class BulletBolt2Huge : public BulletBolt2 {
    OVX_DECLARE_CLASS();

public:
    BulletBolt2Huge();
};
