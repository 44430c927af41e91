#pragma once
// An object that belongs to one player's ship and lives in the ship's
// attachment container: the ship ticks it, draws it before or after its own
// body, and takes no damage while one that protects it is attached.
#include "game/objects/GameObject.h"

class PlayerObject;

class ShipAttachment : public GameObject {
    OVX_DECLARE_CLASS();

public:
    // Every machine sets the owning player (GameObject's call).
    virtual void setPlayer(OvxBase* player);
    // The ship of the owning player, or null.
    PlayerObject* getShip() const;

    bool bBehindShip = false;
    bool bProtectsShip = false;
};
