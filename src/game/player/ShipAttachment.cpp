/*
 * Gives ship attachments their owner and finds the owner's ship: setPlayer records the owning
 * player, and getShip goes from that owner to its ship.
 */
#include "game/player/ShipAttachment.h"

#include "engine/core/RuntimeClass.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"

// getShip returns null when the owner object is null or is not a PlayerInfo.
OVX_DEFINE_NETWORKED_CLASS_ID(ShipAttachment, GameObject, 0xd70cd9fdu)

void ShipAttachment::setPlayer(OvxBase* player)
{
    setPlayerOwner(player);
}

PlayerObject* ShipAttachment::getShip() const
{
    auto* player = dynamic_cast<PlayerInfo*>(getPlayerOwnerObject());
    return player ? player->getShip() : nullptr;
}
