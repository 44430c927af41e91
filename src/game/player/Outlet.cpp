/*
 * Sets up outlets so their hits neither end them nor count as shots, and maps an outlet's offset
 * into the world through its owner's ship by the ship's position and heading.
 */
#include "game/player/Outlet.h"

#include "engine/core/RuntimeClass.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "game/player/weapons/Volley.h"

OVX_DEFINE_NETWORKED_CLASS_RAW_ID(Outlet, DamageSource, 0x433c85c5u)

Outlet::Outlet()
{
    bDiesOnHit = false;
    bCountsAsShot = false;
}

PlayerObject* Outlet::getShip() const
{
    auto* player = dynamic_cast<PlayerInfo*>(getPlayerOwnerObject());
    return player ? player->getShip() : nullptr;
}

Vector3 Outlet::worldOrigin() const
{
    PlayerObject* ship = getShip();
    if (!ship)
        return position;
    return volley::muzzlePoint(ship->position, ship->heading, position.x, position.y);
}
