#pragma once
// The base of the replicated world's root: the object with id 1, registered
// by the server when it starts and received first by every joining client.
// The game's root class derives from it, holds the game's objects and answers
// the server's player events. Two engine calls are sent on it: the networked
// delete and the reseed of the replicated random generator.
//
// The game root's netReplicate must end with replicateNextObjectUID, so that
// a joining client continues the server's id sequence.
#include "engine/core/OvxBase.h"

#include <cstdint>

class RootObject : public OvxBase {
    OVX_DECLARE_CLASS();

public:
    // On the server, once, after registration under id 1.
    virtual void start();
    // On the server, after the initial state went to the new peer.
    virtual void onPlayerConnected(OvxBase* node);
    virtual void onPlayerDisconnected(OvxBase* node);

    // OvxBase's, then "THEROLE->nextObjectUID" (unsigned) over the current
    // role's counter (left out while no role is current).
    void addPropertiesTo(PropertyContainer* container) override;

    // Unregisters and deletes the object on every machine that runs the
    // call. A networked delete of the root itself is refused.
    void netDelete(OvxBase* object);
    // Seeds every machine's replicated generator.
    void reseedRandom(uint32_t seed);

    // The current role's nextObjectUID with doUInt. Reading takes a value
    // only above every registered id and below NetRole::MAX_RECEIVED_UID;
    // any other is a packet error.
    static void replicateNextObjectUID(Packet& packet);
};
