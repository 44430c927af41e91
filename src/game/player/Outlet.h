#pragma once
// The base of the weapons' beam emitters: a source that stays through its
// hits and whose launch is no shot (the outlets count their own shots).
#include "game/player/DamageSource.h"

class PlayerObject;

class Outlet : public DamageSource {
    OVX_DECLARE_CLASS();

public:
    Outlet();

    // The owning player's ship; null without one.
    PlayerObject* getShip() const;
    // An outlet's own position is its offset in the ship's frame (forward,
    // side): mapped into the world by the ship's position and heading; the
    // offset itself without a ship.
    Vector3 worldOrigin() const;
};
