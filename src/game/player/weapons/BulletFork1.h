#pragma once
// The larger fork of the higher levels: more damage, another picture.
#include "game/player/weapons/BulletFork.h"

class BulletFork1 : public BulletFork {
    OVX_DECLARE_CLASS();

public:
    BulletFork1();
};
