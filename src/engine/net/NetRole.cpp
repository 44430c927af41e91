/*
 * Runs one networked role, server or client. tick advances a local clock, decides on a tick grid
 * whether this frame is a network tick, and on such a frame feeds in either received payloads or
 * the next recorded one, then ticks the object tree and sends the accumulated outgoing packet.
 * Incoming payloads are decoded command by command (spawn, copy, call), and a refusal drops the
 * sending client on the server or, on a client, the server and everything the payload made.
 * Objects live in an id-keyed registry (objectMap) with an owner table beside it that gates client
 * calls on the server.
 */
#include "engine/net/NetRole.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Ovx.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetPlayback.h"
#include "engine/net/NetRecorder.h"
#include "engine/net/Node.h"
#include "engine/net/RootObject.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {
// Seconds between the engine timer's last two ticks; 0 without an engine, so tick then advances no
// time.
double engineFrameDelta()
{
    return ovx ? ovx->timer.lastTick - ovx->timer.previousTick : 0.0;
}

// Ids ascending, a copy of the keys, so walks over the unordered registry go in one fixed order
// and may remove entries as they go.
std::vector<int> sortedIds(const std::unordered_map<int, OvxBase*>& map)
{
    std::vector<int> ids;
    ids.reserve(map.size());
    for (const auto& entry : map)
        ids.push_back(entry.first);
    std::sort(ids.begin(), ids.end());
    return ids;
}
} // namespace

// frameDelta defaults to the engine timer; the other hooks start null, and tick and drawStats
// check theirs before calling.
double (*NetRole::frameDelta)() = &engineFrameDelta;
bool (*NetRole::controlHeld)(int code, bool bPrevious) = nullptr;
int (*NetRole::controlModifiers)() = nullptr;
void (*NetRole::statsPainter)(const NetStatsView& view, FontQuad* font) = nullptr;

NetRole::NetRole(int gameType, bool isServer, const std::wstring& productName, double version,
                 const std::wstring& playerName, double netTickInterval)
    : NetHost(gameType, isServer, productName, version, playerName), NetRoleBase(isServer),
      outgoing(Packet::NETWORK, Packet::DEFAULT_CAPACITY), netTickInterval(netTickInterval)
{
    RuntimeClassManager* classes = RuntimeClassManager::getInstance();
    classes->buildClassArray();
    // Class indexes below RPCCOUNT fit the per-class counters rpcCounts and lastRpcCounts.
    OVX_ASSERT_TEXT(classes->classArray.size() < static_cast<size_t>(RPCCOUNT),
                    L"RuntimeClassManager::getInstance()->classArray.size()<RPCCOUNT");
    // The counter starts in 2..257: fifteen bits of a private draw reduced mod 256, plus 2. For a
    // draw whose bits 16..30 hold 300, 300 % 256 = 44 gives 46; id 1 is left for the root.
    nextObjectUID = 2 + static_cast<int>(((privateRandomStep() >> 16) & 0x7FFF) % 256);
    NetRoleBase::current = this;
}

NetRole::~NetRole()
{
    // Recording and playback end before any peer or object goes.
    recorder.reset();
    netPlayback.reset();
    // The peers hear of the end while the role still stands; removing them
    // runs no game code any more (the role's hooks are gone by now).
    disconnectAll();
    // The tree goes with no role current, so its registered objects are
    // deleted at once (and leave the registry as they go), not sent anywhere.
    NetRoleBase* saved = NetRoleBase::current;
    NetRoleBase::current = nullptr;
    while (lastChild)
        lastChild->destroy();
    // Registered objects not linked under the tree are not reached by the destroy loop, so they
    // are deleted here.
    deleteUnlinked();
    objectMap.clear();
    owners.clear();
    root = nullptr;
    // Another role that was current is restored, but current never stays on this role being
    // destroyed.
    NetRoleBase::current = saved == this ? nullptr : saved;
}

void NetRole::deleteUnlinked()
{
    // What is still registered and linked nowhere: objects spawned for a
    // payload that was refused before a copy linked them, or made and never
    // linked. Nothing owns them but the registry. By id, and looked up
    // afresh each time: an object's destructor may end another one listed
    // here (a reference it owns).
    for (int id : sortedIds(objectMap)) {
        OvxBase* object = lookupObject(id);
        // Only unlinked objects; linked ones belong to the tree and go with it.
        if (object && !object->parent) {
            unregisterObject(object);
            delete object;
        }
    }
}

void NetRole::deleteSpawnedByPayload()
{
    Scope none(nullptr);
    // Looked up afresh: deleting one may delete others that hang under it.
    for (int id : payloadSpawns) {
        if (OvxBase* object = lookupObject(id)) {
            // The root is among them when the refused payload was the first one; root is cleared
            // so nothing keeps pointing at the freed object.
            if (object == root)
                root = nullptr;
            unregisterObject(object);
            delete object;
        }
    }
    // Emptied so a later refusal cannot reach these ids again.
    payloadSpawns.clear();
}

void NetRole::tick(double, double)
{
    // The frame's work runs with this role current; it is reset to null at the end.
    NetRoleBase::current = this;
    // Joins noted outside a turn (between frames) come before the next
    // pass over their lists.
    lateJoiners.clear();
    // When the counter wraps to 0 it is set to 1.
    if (++turn == 0)
        turn = 1; // 0 stands for no turn
    bInTurn = true;
    // Time advances only by frameDelta; with no hook the clock stands still but the grid is still
    // checked each frame.
    const double dt = frameDelta ? frameDelta() : 0.0;
    localTime += dt;
    timeStep = dt;
    bNetTick = false;
    // A network tick fires once the clock reaches the grid point, at most one per frame. Interval
    // 0.05, nextNetTickTime 1.00, localTime 1.12: the loop steps to 1.05, 1.10, 1.15, so one tick
    // fires and the next is due at 1.15.
    if (localTime >= nextNetTickTime) {
        ++netTickCount;
        bNetTick = true;
        // The negated test also catches negative and NaN intervals.
        if (!(netTickInterval > 0.0)) {
            nextNetTickTime = localTime; // no grid: every frame has one
        } else if (localTime > nextNetTickTime + 100.0 * netTickInterval) {
            // More than 100 intervals behind: the grid starts again here.
            nextNetTickTime = localTime + netTickInterval;
        } else {
            while (nextNetTickTime <= localTime) {
                const double stepped = nextNetTickTime + netTickInterval;
                if (stepped == nextNetTickTime) {
                    // An interval below the clock's resolution: the grid
                    // cannot step, so it starts again past this frame.
                    nextNetTickTime = localTime + netTickInterval;
                    // Adding the interval may not move a large localTime at all, so the next
                    // representable double above it is used.
                    if (nextNetTickTime <= localTime)
                        nextNetTickTime = std::nextafter(localTime, INFINITY);
                    break;
                }
                nextNetTickTime = stepped;
            }
        }
        // During playback the network is not read; the recording supplies at most one payload per
        // network tick.
        if (netPlayback) {
            // With no controlHeld hook fast-forward stays off.
            const bool bFast = controlHeld && controlHeld(KEY_F11, false);
            if (Packet* payload = netPlayback->nextPacket(bFast)) {
                // serverNode was set to playbackSource by startPlayback, so the client's source
                // check in processPacket passes.
                payload->sourceNode = serverNode;
                processPacket(*payload);
                // The packet comes new from nextPacket and is owned and deleted here.
                delete payload;
            }
            // A header that did not fit leaves the playback finished, so this quits on the first
            // network tick.
            if (netPlayback->bFinished)
                quitReason = QUIT_PLAYBACKFINISHED;
        } else {
            receiveAll();
        }
    }
    // Objects tick after this frame's payloads are applied.
    OvxBase::tick(localTime, timeStep);
    OvxBase::takeMissedTurns(*this);
    bInTurn = false;
    // What the turn queued (calls, spawns) is sent only on network ticks; between them it keeps
    // accumulating in outgoing.
    if (bNetTick) {
        sendToAll(outgoing);
        outgoing.resetForWriting();
        // The counts of the tick just sent are kept for the stats view, and the live counters
        // start again from zero.
        std::memcpy(lastRpcCounts, rpcCounts, sizeof rpcCounts);
        std::memset(rpcCounts, 0, sizeof rpcCounts);
    }
    NetRoleBase::current = nullptr;
}

void NetRole::render()
{
    NetRoleBase::current = this;
    OvxBase::render();
    NetRoleBase::current = nullptr;
}

void NetRole::registerObject(OvxBase* object, int id)
{
    // The object must not carry an id yet.
    OVX_ASSERT_TEXT(object->objectUID <= 0, L"!o->isValidUID()");
    // A positive id (a named spawn, id 1 for the root) is used as given; otherwise the next free
    // counter value is taken.
    if (id > 0) {
        OVX_ASSERT_TEXT(!objectMap.count(id), L"objectMap.find(id)==objectMap.end()");
        object->objectUID = id;
    } else {
        // Only a counter set from a bad stream can point at a taken id;
        // passing over it keeps the registry whole.
        while (objectMap.count(nextObjectUID)) {
            OVX_LOG(L"Object ID %d is in use.", nextObjectUID);
            ++nextObjectUID;
        }
        OVX_ASSERT_TEXT(nextObjectUID < INT_MAX, L"nextObjectUID<INT_MAX");
        object->objectUID = nextObjectUID++;
    }
    objectMap[object->objectUID] = object;
    // Inside code that runs on every machine the clients make the object
    // themselves, in the same order, with the same id.
    if (isServer && !bExecutesOnClient)
        sendSpawnObject(object);
    // Id 1 is the root: it must be a RootObject, there must be none yet, and it becomes a child of
    // the role itself.
    if (id == 1) {
        OVX_ASSERT_TEXT(root == nullptr, L"root==NULL");
        root = dynamic_cast<RootObject*>(object);
        OVX_ASSERT_TEXT(root != nullptr, L"root is a RootObject");
        addChild(object);
    }
}

void NetRole::unregisterObject(OvxBase* object)
{
    if (!object)
        return;
    OVX_ASSERT_TEXT(object->objectUID > 0, L"o->isValidUID()");
    auto it = objectMap.find(object->objectUID);
    // Only when the entry holds this very object, so an object with a reused id cannot remove
    // another's entry or owner.
    if (it != objectMap.end() && it->second == object) {
        objectMap.erase(it);
        owners.erase(object->objectUID);
    }
    // -1 marks the object as no longer registered; a second call on it trips the id assertion
    // above.
    object->objectUID = -1;
}

void NetRole::forget(OvxBase* object)
{
    // Drops the entry and owner as unregisterObject does, but leaves objectUID unchanged and also
    // clears root.
    auto it = objectMap.find(object->objectUID);
    if (it != objectMap.end() && it->second == object) {
        objectMap.erase(it);
        owners.erase(object->objectUID);
    }
    if (root == object)
        root = nullptr;
}

OvxBase* NetRole::findObject(int id) const
{
    OvxBase* object = lookupObject(id);
    // A missing id is reported through OVX_CHECK; lookupObject is the quiet form that returns
    // null.
    OVX_CHECK(object, format(L"Could not find object ID %d", id));
    return object;
}

OvxBase* NetRole::lookupObject(int id) const
{
    auto it = objectMap.find(id);
    return it == objectMap.end() ? nullptr : it->second;
}

void NetRole::netDeleteObject(OvxBase* object)
{
    OVX_CHECK(object != root, L"The root object cannot be deleted over the network.");
    if (root) {
        // With a root, the deletion goes through the root's netDelete.
        root->netDelete(object);
    } else {
        // No root yet to send on: the object ends here only.
        unregisterObject(object);
        delete object;
    }
}

void NetRole::processPacket(Packet& payload)
{
    Scope scope(this);
    // A client takes payloads only from its server node; any other is logged and dropped without a
    // refusal, so no connection is ended.
    if (!isServer && (!serverNode || payload.sourceNode != serverNode)) {
        peerLine(payload, L"NetRole::processPacket",
                 format(L"Payload of %d bytes from a peer that is not the server dropped.", payload.contentLength()));
        return;
    }
    // Recorded before decoding, so a payload later refused is in the recording too.
    if (recorder)
        recorder->recordPacket(payload);
    // payloadSpawns lists only this payload's spawns, so a refusal deletes just those.
    payloadSpawns.clear();
    // Each command begins with a 2-bit code; reading goes on until the bytes run out or a read
    // fails.
    while (!payload.bError && payload.remaining() > 0) {
        uint8_t code = 0;
        payload.doBits(code, 2);
        if (payload.bError)
            break;
        CommandResult result = processCommand(payload, code);
        // A refused command ends the payload on both sides; a dropped call ends it only on a
        // client, while the server skips the call and reads on.
        if (result == CommandResult::Refused || (result == CommandResult::Dropped && !isServer)) {
            refusePayload(payload);
            return;
        }
    }
    // A read that failed inside a command refuses the payload too.
    if (payload.bError)
        refusePayload(payload);
    // Cleared so that objects of an accepted payload are never deleted by a later refusal.
    payloadSpawns.clear();
}

void NetRole::refusePayload(Packet& payload)
{
    std::wstring why;
    // An unknown class is reported before the general failure text; with the PERSISTENT flag it is
    // named by a hex id, else by an index.
    if (payload.unknownClass >= 0)
        why = format(payload.flags & Packet::PERSISTENT ? L": no class has the id %08llx" : L": no class has the index %lld",
                     static_cast<long long>(payload.unknownClass));
    else if (!payload.failure.empty())
        why = L": " + payload.failure;
    peerLine(payload, L"NetRole::refusePayload",
             format(L"Refused a payload of %d bytes at byte %d%s.", payload.contentLength(),
                    payload.contentLength() - payload.remaining(), why.c_str()));
    // The server drops only the offending client. A client keeps an earlier quit reason, deletes
    // what the payload made and drops its server.
    if (isServer)
        return disconnectNode(payload.sourceNode);
    if (quitReason == QUIT_NONE)
        quitReason = QUIT_DISCONNECTED;
    // What the payload made goes with it, linked or not: a first payload
    // (the whole world) leaves no registered object behind.
    deleteSpawnedByPayload();
    disconnectNode(payload.sourceNode);
}

std::wstring NetRole::describeSource(const OvxBase* peer) const
{
    // Payloads from playback are named after the recording rather than a peer.
    if (peer && peer == playbackSource.get())
        return L"the recording";
    return describePeer(peer);
}

void NetRole::peerLine(const Packet& payload, const wchar_t* function, const std::wstring& text)
{
    limitedLine(LINE_PAYLOAD, function, format(L"%s (from %s)", text.c_str(), describeSource(payload.sourceNode).c_str()),
                false);
}

NetRole::CommandResult NetRole::processCommand(Packet& payload, int code)
{
    // Cleared so each command's check sees only the references its own reads left unresolved.
    payload.bUnresolved = false;
    switch (code) {
    case SPAWNOBJ:
    case SPAWNNAMED:
        return spawn(payload, code);
    case COPYOBJ:
        return copy(payload);
    case RPCCALL:
        return call(payload);
    default:
        peerLine(payload, L"NetRole::processCommand", format(L"Unknown packet command: %d", code));
        return CommandResult::Refused;
    }
}

NetRole::CommandResult NetRole::spawn(Packet& payload, int code)
{
    // Clients never make objects on the server.
    if (isServer)
        return CommandResult::Refused;
    // Class, then id: the order sendSpawnObject and writeInitialState write.
    const RuntimeClass* cls = nullptr;
    payload.doClassID(cls);
    int id = 0;
    payload.doUInt(id);
    if (payload.bError)
        return CommandResult::Refused;
    const wchar_t* fn = L"NetRole::spawn";
    // An id of 0 or below, or one already registered, is refused before any object is made.
    if (id <= 0 || objectMap.count(id)) {
        peerLine(payload, fn, format(L"Spawn of %s under the taken id %d refused.", cls->name.c_str(), id));
        return CommandResult::Refused;
    }
    // A plain spawn must carry exactly the id this client's counter gives next, which keeps both
    // counters in step; MAX_RECEIVED_UID caps how far a payload can drive the counter.
    if (code == SPAWNOBJ && (id != nextObjectUID || nextObjectUID >= MAX_RECEIVED_UID)) {
        peerLine(payload, fn, format(L"Object %s ID should be %d, but is %d.", cls->name.c_str(), id, nextObjectUID));
        return CommandResult::Refused;
    }
    if (!cls->bNetworked) {
        peerLine(payload, fn, format(L"Spawn of %s refused: the class does not travel.", cls->name.c_str()));
        return CommandResult::Refused;
    }
    // A named spawn of id 1 must be a RootObject and comes only while no root exists, the same
    // rules registerObject asserts.
    if (code == SPAWNNAMED && id == 1 && (root || !cls->isKindOf(&RootObject::classRecord))) {
        peerLine(payload, fn, format(L"Spawn of %s as the root refused.", cls->name.c_str()));
        return CommandResult::Refused;
    }
    // createOfClass returns null for classes not made by spawns.
    OvxBase* object = OvxBase::createOfClass(cls);
    if (!object) {
        peerLine(payload, fn, format(L"Class %s is not made by spawns.", cls->name.c_str()));
        return CommandResult::Refused;
    }
    // Named spawns keep the sent id; plain ones take nextObjectUID, equal to id by the check
    // above.
    registerObject(object, code == SPAWNNAMED ? id : 0);
    // Noted so a refusal of this payload deletes the object again.
    payloadSpawns.push_back(object->objectUID);
    return CommandResult::Done;
}

NetRole::CommandResult NetRole::copy(Packet& payload)
{
    // Only clients take state copies.
    if (isServer)
        return CommandResult::Refused;
    int id = 0;
    payload.doUInt(id);
    if (payload.bError)
        return CommandResult::Refused;
    OvxBase* object = lookupObject(id);
    if (!object) {
        peerLine(payload, L"NetRole::copy", format(L"Copy of unknown object ID %d refused.", id));
        return CommandResult::Refused;
    }
    // The object reads its own state; a failed read or a reference left unresolved refuses the
    // payload.
    object->netReplicate(payload);
    if (payload.bError || payload.bUnresolved) {
        peerLine(payload, L"NetRole::copy", format(L"Copy of %s %d refused.", object->getClass()->name.c_str(), id));
        return CommandResult::Refused;
    }
    // Runs only after a complete, resolved read.
    object->netPostReplicate();
    return CommandResult::Done;
}

NetRole::CommandResult NetRole::call(Packet& payload)
{
    const RuntimeClass* cls = nullptr;
    payload.doClassID(cls);
    if (payload.bError)
        return CommandResult::Refused;
    const wchar_t* fn = L"NetRole::call";
    // Only RPC subclasses with a factory are instantiated from a payload.
    if (cls == &RPC::classRecord || !cls->isKindOf(&RPC::classRecord) || !cls->factory) {
        peerLine(payload, fn, format(L"Class %s is not a message class.", cls->name.c_str()));
        return CommandResult::Refused;
    }
    // Owned by made, so every return below frees the message.
    std::unique_ptr<RuntimeObject> made(cls->create());
    RPC* message = dynamic_cast<RPC*>(made.get());
    if (!message)
        return CommandResult::Refused;
    message->serialize(payload);
    if (payload.bError)
        return CommandResult::Refused;
    // On the server only client-callable classes pass; a client takes any call from its server.
    if (isServer && !message->bClientCallable) {
        peerLine(payload, fn, format(L"Call %s from a client refused: not client-callable.", cls->name.c_str()));
        return CommandResult::Refused;
    }
    // Missing objects or unacceptable values drop just this call: the server reads on, a client
    // refuses the payload.
    if (payload.bUnresolved || !message->isAcceptable()) {
        peerLine(payload, fn,
                 format(payload.bUnresolved ? L"Call %s dropped: its objects are not there."
                                            : L"Call %s dropped: its objects or values are not acceptable.",
                        cls->name.c_str()));
        return CommandResult::Dropped;
    }
    // Ownership is checked last, against the sending node.
    if (isServer && !acceptClientCall(*message, payload.sourceNode)) {
        peerLine(payload, fn,
                 format(message->getCallOwner() == RPC::CallOwner::Undeclared
                            ? L"Call %s from a client refused: its class declares no owner rule."
                            : L"Call %s from a client refused: the target is not the sender's.",
                        cls->name.c_str()));
        return CommandResult::Refused;
    }
    RPC::executeLocally(*message);
    return CommandResult::Done;
}

void NetRole::sendRPC(RPC& message)
{
    // The layout call reads back: 2-bit code, class id, then the message's own fields.
    uint8_t code = RPCCALL;
    outgoing.doBits(code, 2);
    const RuntimeClass* cls = message.getClass();
    outgoing.doClassID(cls);
    message.serialize(outgoing);
    countCommand(RPCCALL);
    // Counted per class only for indexes inside the counter array.
    if (cls->index >= 0 && cls->index < RPCCOUNT)
        ++rpcCounts[cls->index];
}

void NetRole::sendSpawnObject(OvxBase* object)
{
    // No id is chosen by the client: its spawn check requires id to equal its own nextObjectUID.
    uint8_t code = SPAWNOBJ;
    outgoing.doBits(code, 2);
    const RuntimeClass* cls = object->getClass();
    outgoing.doClassID(cls);
    int id = object->objectUID;
    outgoing.doUInt(id);
    countCommand(SPAWNOBJ);
}

void NetRole::writeInitialState(Packet* packet)
{
    Scope scope(this);
    // Writes into the given packet, or into outgoing when none is given.
    Packet& out = packet ? *packet : outgoing;
    // One sorted list for both passes, so spawns and copies go in the same ascending order.
    const std::vector<int> ids = sortedIds(objectMap);
    // Every object exists on the receiver before any state is read, so the
    // states may refer to any of them.
    for (int id : ids) {
        uint8_t code = SPAWNNAMED;
        out.doBits(code, 2);
        const RuntimeClass* cls = objectMap[id]->getClass();
        out.doClassID(cls);
        int uid = id;
        out.doUInt(uid);
        countCommand(SPAWNNAMED);
    }
    for (int id : ids) {
        uint8_t code = COPYOBJ;
        out.doBits(code, 2);
        int uid = id;
        out.doUInt(uid);
        objectMap[id]->netReplicate(out);
        countCommand(COPYOBJ);
    }
}

void NetRole::readWorld(Packet& payload)
{
    // Raised only while the first payload is read; postSpawn hooks run after every object has its
    // state.
    bReadingWorld = true;
    // The qualified call runs NetRole's processPacket whatever the dynamic type.
    NetRole::processPacket(payload);
    bReadingWorld = false;
    postSpawnAll();
}

void NetRole::postSpawnAll()
{
    Scope scope(this);
    // By id, so that every machine runs the hooks in one order; an object
    // ended by an earlier hook is passed over.
    for (int id : sortedIds(objectMap))
        if (OvxBase* object = lookupObject(id))
            object->netPostSpawn();
}

void NetRole::flushOutgoing()
{
    // Sends what is queued now, outside tick; the RPC counters are left as they are.
    sendToAll(outgoing);
    outgoing.resetForWriting();
}

int NetRole::getQuitReasonTextId() const
{
    switch (quitReason) {
    case QUIT_USERQUIT:
        return QUITUSERQUIT;
    case QUIT_DISCONNECTED:
        return QUITDISCONNECTED;
    case QUIT_GAMEOVER:
        return QUITGAMEOVER;
    case QUIT_PLAYBACKFINISHED:
        return QUITPLAYBACKFINISHED;
    case QUIT_EMERGENCY:
        return QUITEMERGENCY;
    default:
        return QUITUNKNOWN;
    }
}

std::wstring NetRole::getQuitReasonText() const
{
    // Without a textOf hook the text is empty.
    return textOf ? textOf(getQuitReasonTextId()) : std::wstring();
}

bool NetRole::acceptClientCall(const RPC& message, const OvxBase* node) const
{
    // A call with no sending node is refused.
    if (!node)
        return false;
    switch (message.getCallOwner()) {
    case RPC::CallOwner::Target:
        // The sender must own the target itself; an unowned target has a null owner and so fails.
        return ownerOf(message.target) == node;
    case RPC::CallOwner::TargetPlayer: {
        // NetRole's playerObjectOf returns null, which makes this rule refuse here.
        const OvxBase* player = playerObjectOf(message.target);
        return player && ownerOf(player) == node;
    }
    case RPC::CallOwner::AnyPeer:
        return true;
    case RPC::CallOwner::Undeclared:
    default:
        return false;
    }
}

void NetRole::setOwner(const OvxBase* object, const OvxBase* node)
{
    // Owners are kept only for objects registered under their own id; a null node clears the
    // entry.
    if (!object || object->objectUID <= 0 || lookupObject(object->objectUID) != object)
        return;
    if (node)
        owners[object->objectUID] = node;
    else
        owners.erase(object->objectUID);
}

const OvxBase* NetRole::ownerOf(const OvxBase* object) const
{
    if (!object || object->objectUID <= 0)
        return nullptr;
    auto it = owners.find(object->objectUID);
    return it == owners.end() ? nullptr : it->second;
}

bool NetRole::getServerRoundTrip(double& seconds) const
{
    // Only a client has a server round trip, and only when its server node is a Node; during
    // playback it is a plain OvxBase, so this returns false.
    const auto* node = isServer ? nullptr : dynamic_cast<const Node*>(serverNode);
    if (!node)
        return false;
    seconds = node->ping;
    return true;
}

const OvxBase* NetRole::playerObjectOf(const OvxBase*) const
{
    return nullptr;
}

void NetRole::onPeerRemoved(OvxBase* node)
{
    // Everything the removed peer owned becomes unowned, so later Target calls for it are refused.
    for (auto it = owners.begin(); it != owners.end();)
        it = it->second == node ? owners.erase(it) : std::next(it);
}

void NetRole::startPlayback(const std::wstring& fileName)
{
    OVX_ASSERT_TEXT(netPlayback == nullptr, L"netPlayback==NULL");
    netPlayback = std::make_unique<NetPlayback>(fileName);
    // On failure nothing is stored into hostUID, netTickInterval or netRandom, and the finished
    // playback quits the role on its first network tick.
    if (!netPlayback->playbackHeader(hostUID, netTickInterval, netRandom))
        OVX_LOG(L"Recording %s not played: %s", fileName.c_str(), netPlayback->failure.c_str());
    // Played payloads come from the recorded server.
    playbackSource = std::make_unique<OvxBase>();
    serverNode = playbackSource.get();
}

bool NetRole::startRecording(const std::wstring& fileName)
{
    auto made = std::make_unique<NetRecorder>(fileName);
    // The header stores hostUID, the tick interval and the generator as they stand at this call.
    if (!made->writeHeader(hostUID, netTickInterval, netRandom)) {
        OVX_LOG(L"Recording %s could not be written.", fileName.c_str());
        return false;
    }
    // Kept only once its header is written; on failure the file is dropped and no payload is
    // recorded.
    recorder = std::move(made);
    return true;
}

void NetRole::deleteRecorder()
{
    recorder.reset();
}

NetStatsView NetRole::buildStatsView(float x, float y, float z) const
{
    NetStatsView view;
    view.x = x;
    view.y = y;
    view.z = z;
    auto line = [&view](float gap, std::wstring text) { view.lines.push_back({gap, std::move(text)}); };
    NetStatisticsSample empty;
    // Without a connection the totals come from a default-constructed sample.
    const NetStatisticsSample& totals = connection ? connection->totals : empty;
    const NetStatisticsSample* current = nullptr;
    if (connection) {
        // The newest history sample supplies the per-command counts; null when there is none.
        auto* last = static_cast<NetStatisticsSample*>(connection->history.lastChild);
        current = last;
    }
    line(20, format(L"hostUID: %08x", hostUID));
    line(20, L"STATS (in/out)");
    using ll = long long;
    line(10, format(L"packets: %8lld %8lld", ll{totals.packetsReceived}, ll{totals.packetsSent}));
    line(10, format(L"bytes:   %8lld %8lld", ll{totals.bytesReceived}, ll{totals.bytesSent}));
    line(10, format(L"packetsLost: %lld", ll{totals.packetsLost}));
    line(10, format(L"resendRequests: %lld", ll{totals.resendRequests}));
    line(10, format(L"resends: %lld", ll{totals.resends}));
    line(10, format(L"outOfOrder: %lld", ll{totals.outOfOrder}));
    line(20, format(L"STATE: %d", state));
    line(20, format(isServer ? L"--- SERVER objectMap (%d) ---" : L"--- CLIENT objectMap (%d) ---",
                    static_cast<int>(objectMap.size())));
    line(20, L"--- PACKET CONTENTS ---");
    const wchar_t* commandLines[] = {L"SPAWNOBJ: %lld ", L"SPAWNNAMED: %lld ", L"COPYOBJ: %lld ", L"RPC: %lld "};
    // Each count is 0 when there is no current sample.
    for (int code = 0; code < 4; ++code)
        line(10, format(commandLines[code], current ? ll{current->commandCounts[code]} : 0LL));
    line(10, format(L"  -- inQsimulated %d", connection ? connection->countSimulated() : 0));
    line(20, format(L"--- %d NODES ---", countNodes()));
    for (BasicLink* link = nodes.firstChild; link; link = link->next) {
        const Node* node = static_cast<const Node*>(link);
        line(10, format(L"nodeUID: %08x (%s) ping: %.3lf", node->nodeUID, node->address.toString().c_str(),
                        node->ping));
        line(10, format(L"  -- sequenceIn %d", node->sequenceIn));
        line(10, format(L"  -- outQunacked %d", node->outQunacked.countChildren()));
        line(10, format(L"  -- inQarrived %d", node->inQarrived.countChildren()));
        line(10, format(L"  -- inQcontiguous %d", node->inQcontiguous.countChildren()));
    }
    line(10, format(L"  -- inQready %d", inQready.countChildren()));
    line(20, L"OUTGOING RPCs");
    const RuntimeClassManager* classes = RuntimeClassManager::getInstance();
    for (int index = 0; index < RPCCOUNT; ++index) {
        // Only RPC classes sent at least once in the last network tick are listed.
        if (lastRpcCounts[index] <= 0)
            continue;
        // An index past the class array is shown as ?.
        const std::wstring name = index < static_cast<int>(classes->classArray.size())
                                      ? classes->classArray[static_cast<size_t>(index)]->name
                                      : std::wstring(L"?");
        line(10, format(L"%d x %s", lastRpcCounts[index], name.c_str()));
    }
    if (connection) {
        // Three graphs 98 wide, 100 apart, spanning from SCREEN_BOTTOM + 50 to SCREEN_BOTTOM + 2.
        const float top = SCREEN_BOTTOM + 50.0f;
        const float bottom = SCREEN_BOTTOM + 2.0f;
        view.graphs.push_back(connection->getStatsGraph(&NetStatisticsSample::bytesReceived, x, top, x + 98.0f, bottom,
                                                        L"bytes in"));
        view.graphs.push_back(connection->getStatsGraph(&NetStatisticsSample::bytesSent, x + 100.0f, top, x + 198.0f,
                                                        bottom, L"bytes out"));
        view.graphs.push_back(connection->getStatsGraph(&NetStatisticsSample::resends, x + 200.0f, top, x + 298.0f,
                                                        bottom, L"resends"));
    }
    return view;
}

void NetRole::drawStats(float x, float y, float z, FontQuad* font)
{
    // Drawn only with the net-stats debug bit set and a painter installed; the view is built only
    // then.
    if (!ovx || !(ovx->debugLevel & DEBUG_NETSTATS))
        return;
    if (statsPainter)
        statsPainter(buildStatsView(x, y, z), font);
}
