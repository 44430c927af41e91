#pragma once
// The base of every pick-up (coins, food, gifts, keys, atoms): the server's
// collection test, which picks the first ship shape that reaches the item,
// and the collection itself, which runs on every machine through a remote
// call, credits the item's base points to the collector's player and lets
// the server remove the item. The kinds add a look, a motion, a spawn call
// and what collecting gives beyond points.
//
// Made on the server (or in code every machine runs) through the spawn
// entry: construct, register, spawnPickup, post-replicate, post-spawn, then
// link into a carry container or the controller's world layer.
#include "engine/core/ObjectRef.h"
#include "game/objects/GameObject.h"
#include "game/objects/PickupSpawnEntry.h"

class CollisionShape;
class PlayerInfo;

class Collectible : public GameObject, public PickupSpawnEntry {
    OVX_DECLARE_CLASS();

public:
    // The share of the bounding radius that reaches a ship.
    static constexpr float COLLECTION_SENSITIVITY = 0.75f;

    Collectible();

    // The collection test on the server; nothing on a client.
    void tick(double time, double dt) override;
    // GameObject's part, then the reserved player by reference (null or a
    // player; anything else fails the packet).
    void netReplicate(Packet& packet) override;
    // The bare base has no spawn of its own: nothing (logged).
    void spawnPickup(const Vector3& position, int type, OvxBase* player) override;

    // Every machine: the base points to the collector's player (not scaled
    // by difficulty), and on the server the dead flag. Kinds call it first.
    virtual void collect(CollisionShape* shape);

    // Server: the first shape of the player-shape list that takes the item
    // this frame, or null.
    CollisionShape* findCollector();

    // Remote senders; every machine runs the body.
    void netCollect(CollisionShape* shape);
    void setReservedPlayer(OvxBase* player);
    void local_setReservedPlayer(OvxBase* player);

    // The player of the shape's owner, or null.
    static PlayerInfo* collectorPlayer(CollisionShape* shape);
    PlayerInfo* getReservedPlayer() const;

    // Only ships of this player collect the item while it is set.
    ObjectRef reservedPlayer{this};

protected:
    // collect's credit of the base points, by the player's rule (nothing
    // while out of lives); a kind whose points reach every player overrides it.
    virtual void creditPoints(PlayerInfo& player);
};
