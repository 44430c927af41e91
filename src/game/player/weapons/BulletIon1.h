#pragma once
// The larger ion ball of the higher levels: twice the damage, a wider hit.
#include "game/player/weapons/BulletIon.h"

class BulletIon1 : public BulletIon {
    OVX_DECLARE_CLASS();

public:
    BulletIon1();
};
