#pragma once
// The first bolt at twice the size, tinted magenta.
#include "game/player/hostile/BulletBolt1.h"

class BulletBolt1LargeMagenta : public BulletBolt1 {
    OVX_DECLARE_CLASS();

public:
    BulletBolt1LargeMagenta();
};
