/*
 * Implements the shared pick-up behaviour. On the server, tick asks findCollector for the first
 * listed ship shape in reach and, when it finds one, sends a collect call that runs collect on
 * every machine. collect credits the base points through creditPoints and, on the server, sets the
 * dead flag, which stops further tests. The reserved player travels both in replication and
 * through its own call, and while it is set findCollector considers only that player's ships.
 */
#include "game/enemies/pickups/Collectible.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/ObjectRefHolder.h"
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/PlayerInfoFace.h"
#include "game/player/PlayerInfo.h"

OVX_DEFINE_NETWORKED_CLASS_ID(Collectible, GameObject, classIdOf(L"Collectible"))

namespace {

bool isShape(const OvxBase* object)
{
    return object && object->getClass()->isKindOf(&CollisionShape::classRecord);
}

class CollectibleCollectCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    CollectibleCollectCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Collectible::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doPointer2(shape);
    }
    // The collector is a shape: a ship's, never anything else.
    bool isAcceptable() const override { return RPC::isAcceptable() && isShape(shape); }
    void execute() override { static_cast<Collectible*>(target)->collect(static_cast<CollisionShape*>(shape)); }
    OvxBase* shape = nullptr;
};
OVX_DEFINE_CLASS(CollectibleCollectCall, RPC)

class CollectibleReserveCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    CollectibleReserveCall() : RPC(true, true, false) {}
    const RuntimeClass* getTargetClass() const override { return &Collectible::classRecord; }
    void serialize(Packet& p) override
    {
        RPC::serialize(p);
        p.doPointer2(player);
    }
    // A null player is allowed and clears the reservation.
    bool isAcceptable() const override { return RPC::isAcceptable() && (!player || PlayerInfoFace::isPlayer(player)); }
    void execute() override { static_cast<Collectible*>(target)->local_setReservedPlayer(player); }
    OvxBase* player = nullptr;
};
OVX_DEFINE_CLASS(CollectibleReserveCall, RPC)

// The shape an entry of the player-shape list names, or null.
CollisionShape* listedShape(BasicLink* link)
{
    auto* entry = static_cast<OvxBase*>(link);
    // Dead or inactive entries, and references to anything but a live shape, give null, so
    // findCollector skips them.
    if (entry->bDead || entry->bInactive)
        return nullptr;
    auto* holder = dynamic_cast<ObjectRefHolder*>(entry);
    OvxBase* target = holder ? holder->ref.target : nullptr;
    if (!isShape(target) || target->bDead)
        return nullptr;
    return static_cast<CollisionShape*>(target);
}

} // namespace

Collectible::Collectible()
{
    collisionSensitivity = COLLECTION_SENSITIVITY;
}

void Collectible::tick(double time, double dt)
{
    // The dead check keeps an already collected item from being collected again before it is
    // removed.
    if (ServerOnlyBlock block; !block.bSkip && !bDead) {
        OVX_ASSERT_TEXT(THEROLE->isServer, L"THEROLE->isServer()");
        if (CollisionShape* shape = findCollector())
            netCollect(shape);
    }
    GameObject::tick(time, dt);
}

CollisionShape* Collectible::findCollector()
{
    GameControllerFace* gc = currentGameController();
    if (!gc)
        return nullptr;
    const OvxBase* reserved = reservedPlayer.target;
    // The item's share of the reach: radius 20 with sensitivity 0.75 and view factor 1 gives 15.
    const float reachOwn = radius * collisionSensitivity * gc->viewFactor;
    for (BasicLink* link = gc->playerShapes.firstChild; link; link = link->next) {
        CollisionShape* shape = listedShape(link);
        if (!shape || !shape->bActive || !shape->bOnScreen)
            continue;
        GameObject* owner = shape->getOwner();
        if (!owner || owner->bIntangible)
            continue;
        if (reserved && owner->getPlayerOwnerObject() != reserved)
            continue;
        // Only shapes flagged as collectors take items; other shapes of a ship are passed over.
        if (!shape->bCollector)
            continue;
        const Vector3 d = position - shape->centre;
        const float reach = reachOwn + shape->radius;
        // A strict test: a ship shape of radius 10 makes the reach 25, so a centre 24 away
        // collects and one 25 away does not. The first match in list order wins.
        if (d.x * d.x + d.y * d.y + d.z * d.z < reach * reach)
            return shape;
    }
    return nullptr;
}

void Collectible::netReplicate(Packet& packet)
{
    GameObject::netReplicate(packet);
    OvxBase* player = reservedPlayer.target;
    packet.doPointer2(player);
    if (packet.bWriting || packet.bError)
        return;
    // A reference that is not a player fails the packet, and the old reservation stays.
    if (player && !PlayerInfoFace::isPlayer(player)) {
        packet.fail();
        return;
    }
    reservedPlayer.set(player);
}

void Collectible::spawnPickup(const Vector3&, int, OvxBase*)
{
    OVX_LOG(L"A bare pick-up has no spawn; nothing placed.");
}

PlayerInfo* Collectible::collectorPlayer(CollisionShape* shape)
{
    GameObject* owner = shape ? shape->getOwner() : nullptr;
    OvxBase* player = owner ? owner->getPlayerOwnerObject() : nullptr;
    // The player check comes before the cast, so an owner that is not a player yields null.
    return PlayerInfoFace::isPlayer(player) ? dynamic_cast<PlayerInfo*>(player) : nullptr;
}

PlayerInfo* Collectible::getReservedPlayer() const
{
    OvxBase* player = reservedPlayer.target;
    return PlayerInfoFace::isPlayer(player) ? dynamic_cast<PlayerInfo*>(player) : nullptr;
}

void Collectible::collect(CollisionShape* shape)
{
    // A shape with no player, or an item worth zero or less, credits nothing, but the server still
    // removes the item.
    if (PlayerInfo* player = collectorPlayer(shape); player && basePoints > 0)
        creditPoints(*player);
    // Only the server sets the dead flag.
    if (ServerOnlyBlock block; !block.bSkip)
        bDead = true;
}

void Collectible::creditPoints(PlayerInfo& player)
{
    player.addPoints(basePoints);
}

void Collectible::netCollect(CollisionShape* shape)
{
    CollectibleCollectCall m;
    m.shape = shape;
    m.call(this);
}

void Collectible::setReservedPlayer(OvxBase* player)
{
    CollectibleReserveCall m;
    m.player = player;
    m.call(this);
}

void Collectible::local_setReservedPlayer(OvxBase* player)
{
    reservedPlayer.set(player);
}
