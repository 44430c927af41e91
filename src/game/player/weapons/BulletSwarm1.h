#pragma once
#include "game/player/weapons/BulletSwarm.h"

// The Photon Swarm's streak from level 20 on.
class BulletSwarm1 : public BulletSwarm {
    OVX_DECLARE_CLASS();

public:
    BulletSwarm1();
};
