#pragma once
#include "game/player/weapons/BulletSwarm.h"

// The Photon Swarm's streak below level 20.
class BulletSwarm0 : public BulletSwarm {
    OVX_DECLARE_CLASS();

public:
    BulletSwarm0();
};
