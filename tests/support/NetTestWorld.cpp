/*
 * Builds the in-process network that the lockstep tests run on. A server role and client roles
 * exchange raw payloads through PipeLink queues instead of a transport. A small networked world of
 * TestRoot and Drone objects comes with the messages that change it. Helpers forge commands,
 * snapshot a role's world into a WorldView and explain copy differences. A role's sendToAll copies
 * a packet's content into the link queue; the other side's receiveAll wraps each entry in an
 * Incoming and hands it to processPacket. A client reads its first payload as the whole world and
 * every later one as commands.
 */
#include "support/NetTestWorld.h"

#include "support/KindOf.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/Node.h"
#include "engine/net/OvxNetwork.h"
#include "engine/present/Renderable.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

Bytes contentOf(const Packet& p)
{
    // Only the written content, up to contentLength, is taken, not the packet's whole buffer.
    return Bytes(p.data(), p.data() + p.contentLength());
}

Incoming::Incoming(const Bytes& bytes, OvxBase* source) : Packet(Packet::NETWORK, 0)
{
    setContent(bytes.data(), static_cast<int>(bytes.size()));
    sourceNode = source;
}

double testFrameStep = 1.0 / 60.0;

double testFrameDelta()
{
    return testFrameStep;
}

namespace {
// Installs testFrameDelta as every role's frame delta during static initialization, so roles step
// by testFrameStep, which a fixture may change before ticking.
const bool frameDeltaInstalled = (NetRole::frameDelta = &testFrameDelta, true);
}

std::vector<std::string>* netTrace = nullptr;

void traceNet(const char* what, int id)
{
    // Records only while a test points netTrace at a vector; otherwise the call does nothing.
    if (netTrace)
        netTrace->push_back(std::string(what) + " " + std::to_string(id));
}

void deleteOrphans(NetRole& role)
{
    // Orphans are collected first, so unregistering and deleting them does not change objectMap
    // while it is being iterated.
    std::vector<OvxBase*> orphans;
    for (const auto& entry : role.objectMap)
        if (!entry.second->parent)
            orphans.push_back(entry.second);
    // With no role current, registered children go at once too.
    NetRole::Scope none(nullptr);
    for (OvxBase* o : orphans) {
        role.unregisterObject(o);
        delete o;
    }
}

void writeCode(Packet& p, int code)
{
    // Only the low two bits are written, so a command code must fit in 0 to 3.
    uint8_t c = static_cast<uint8_t>(code);
    p.doBits(c, 2);
}

// Builds a COPYOBJ command by hand, with the role current: the code, the object's id, then the
// object's replicated fields.
Bytes copyCommand(NetRole& role, OvxBase& object)
{
    NetRole::Scope scope(&role);
    Packet p(Packet::NETWORK, 256);
    writeCode(p, NetRole::COPYOBJ);
    int id = object.objectUID;
    p.doUInt(id);
    object.netReplicate(p);
    return contentOf(p);
}

Bytes forgedCopy(NetRole& role, OvxBase& object, std::initializer_list<std::pair<int32_t*, int32_t>> values)
{
    // Each field is overwritten only while the copy is written and then restored in the same
    // order. The object keeps its values, and only the bytes carry the forged ones.
    std::vector<int32_t> saved;
    for (const auto& [field, value] : values) {
        saved.push_back(*field);
        *field = value;
    }
    Bytes b = copyCommand(role, object);
    auto kept = saved.begin();
    for (const auto& entry : values)
        *entry.first = *kept++;
    return b;
}

// Builds an RPCCALL command: the code, the message class, the target id, then whatever args
// writes. An unknown class id fails the test and returns empty bytes.
Bytes callCommand(uint32_t classId, int target, const std::function<void(Packet&)>& args)
{
    Packet p(Packet::NETWORK, 64);
    writeCode(p, NetRole::RPCCALL);
    const RuntimeClass* cls = RuntimeClassManager::getInstance()->findById(classId);
    if (!cls) {
        ADD_FAILURE() << "no message class has the id " << classId;
        return {};
    }
    p.doClassID(cls);
    int id = target;
    p.doUInt(id);
    args(p);
    return contentOf(p);
}

// Delivers one payload straight to the client's queue, runs its tick, and reports whether
// processing that tick dropped the link.
bool clientRefuses(PipeClient& client, const Bytes& payload)
{
    client.link->toClient.push_back(payload);
    client.tick(0, 0);
    return client.link->state == PipeLink::DROPPED;
}

int indexOf(const RuntimeClass& cls)
{
    return cls.index;
}

// --- messages -------------------------------------------------------------

namespace {

class SetHpCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    SetHpCall() : RPC(true, true, false) {}
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doInt(value);
    }
    const RuntimeClass* getTargetClass() const override { return &Drone::classRecord; }
    void execute() override { static_cast<Drone*>(target)->local_setHp(value); }
    int value = 0;
};
OVX_DEFINE_CLASS(SetHpCall, RPC)

class BoostCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    BoostCall() : RPC(true, false, true) {}
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doInt(amount);
    }
    const RuntimeClass* getTargetClass() const override { return &Drone::classRecord; }
    // Target is the owner rule here; NudgeCall declares TargetPlayer, and UndeclaredBoostCall
    // declares none.
    CallOwner getCallOwner() const override { return CallOwner::Target; }
    void execute() override { static_cast<Drone*>(target)->local_boost(amount); }
    int amount = 0;
};
OVX_DEFINE_CLASS(BoostCall, RPC)

// A request on a drone that its player's owner may make.
class NudgeCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    NudgeCall() : RPC(true, false, true) {}
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doInt(amount);
    }
    const RuntimeClass* getTargetClass() const override { return &Drone::classRecord; }
    CallOwner getCallOwner() const override { return CallOwner::TargetPlayer; }
    void execute() override { static_cast<Drone*>(target)->local_boost(amount); }
    int amount = 0;
};
OVX_DEFINE_CLASS(NudgeCall, RPC)

// A request whose class declares no owner rule.
class UndeclaredBoostCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    UndeclaredBoostCall() : RPC(true, false, true) {}
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doInt(amount);
    }
    const RuntimeClass* getTargetClass() const override { return &Drone::classRecord; }
    void execute() override { static_cast<Drone*>(target)->local_boost(amount); }
    int amount = 0;
};
OVX_DEFINE_CLASS(UndeclaredBoostCall, RPC)

class SpawnDronesCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    SpawnDronesCall() : RPC(true, true, false) {}
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doInt(count);
    }
    const RuntimeClass* getTargetClass() const override { return &TestRoot::classRecord; }
    // A handful at a time.
    bool isAcceptable() const override { return RPC::isAcceptable() && count >= 0 && count <= 16; }
    void execute() override { static_cast<TestRoot*>(target)->local_spawnDrones(count); }
    int count = 0;
};
OVX_DEFINE_CLASS(SpawnDronesCall, RPC)

class SetPlayersCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    SetPlayersCall() : RPC(true, true, false) {}
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doInt(count);
    }
    const RuntimeClass* getTargetClass() const override { return &TestRoot::classRecord; }
    void execute() override { static_cast<TestRoot*>(target)->players = count; }
    int count = 0;
};
OVX_DEFINE_CLASS(SetPlayersCall, RPC)

} // namespace

// --- the world -----------------------------------------------------------

OVX_DEFINE_NETWORKED_CLASS(Drone, OvxBase)
OVX_DEFINE_NETWORKED_CLASS(TestRoot, RootObject)

void Drone::netReplicate(Packet& packet)
{
    // This field order is the copy format, so viewOf's hashes and copyDifference's byte offsets
    // depend on it.
    OvxBase::netReplicate(packet);
    packet.doInt(state);
    packet.doInt(hp);
    packet.doFloat(x);
    packet.doPointer(buddy);
}

void Drone::netPostReplicate()
{
    traceNet("copy", objectUID);
}

void TestRoot::netPostReplicate()
{
    traceNet("copy", objectUID);
}

void Drone::onStateChange()
{
    // The count rises on every machine, while netSetStateValue runs only where the server-only
    // block is not skipped.
    ++stateChanges;
    if (ServerOnlyBlock block; !block.bSkip)
        netSetStateValue(state);
}

void Drone::setHp(int value)
{
    SetHpCall m;
    m.value = value;
    m.call(this);
}

void Drone::boost(int amount)
{
    BoostCall m;
    m.amount = amount;
    m.call(this);
}

void TestRoot::netReplicate(Packet& packet)
{
    OvxBase::netReplicate(packet);
    packet.doInt(players);
    replicateNextObjectUID(packet);
}

void TestRoot::onPlayerConnected(OvxBase*)
{
    // The player count changes before the draws, so the count message is issued ahead of the
    // reseed.
    setPlayers(players + 1);
    uint32_t first = privateRandomStep();
    uint32_t second = privateRandomStep();
    // The new seed takes the high 16 bits of each private draw, with the second in the top half.
    // First 0xAABBCCDD and second 0x11223344 give 0x1122AABB.
    reseedRandom((second & 0xFFFF0000u) | (first >> 16));
}

void TestRoot::onPlayerDisconnected(OvxBase*)
{
    setPlayers(players - 1);
}

void TestRoot::setPlayers(int count)
{
    SetPlayersCall m;
    m.count = count;
    m.call(this);
}

void TestRoot::spawnDrones(int count)
{
    SpawnDronesCall m;
    m.count = count;
    m.call(this);
}

void TestRoot::local_spawnDrones(int count)
{
    // Every machine that executes the call draws hp and x from its replicated generator, so roles
    // in step make identical drones. Each drone's buddy is the drone made before it, and the first
    // has none.
    NetRole* role = THEROLE;
    Drone* previous = nullptr;
    for (int i = 0; i < count; ++i) {
        Drone* d = new Drone;
        role->registerObject(d, 0);
        d->hp = role->netRandom.getI(100);
        d->x = role->netRandom.getF(800.0f);
        d->buddy = previous;
        addChild(d);
        previous = d;
    }
}

std::function<void(OvxBase& object, ObjectView& view)> describeObject;

// Null by default: viewOf then leaves every copy hash at 0, and copyBytes falls back to writeCopy.
void (*copyWriter)(NetRole& role, OvxBase& object, Packet& packet) = nullptr;

void writeCopy(NetRole&, OvxBase& object, Packet& packet)
{
    object.netReplicate(packet);
}

uint64_t hashBytes(const uint8_t* data, size_t size)
{
    // An order-sensitive byte hash: each byte is xored in, then the value is multiplied, so equal
    // copies give equal hashes.
    uint64_t h = 14695981039346656037ull;
    for (size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 1099511628211ull;
    return h;
}

bool ObjectView::operator==(const ObjectView& o) const
{
    // type is left out, so it serves only in reports.
    return id == o.id && className == o.className && parentId == o.parentId && state == o.state &&
           value == o.value && buddyId == o.buddyId && bHasPosition == o.bHasPosition && x == o.x && y == o.y &&
           z == o.z && copy == o.copy;
}

std::string cppName(const std::type_info& type)
{
    int status = 0;
    // Demangles the type name where the ABI call succeeds and falls back to the raw name
    // otherwise; the buffer it returns is freed here.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

std::string classNames(const ObjectView& view)
{
    std::string out = wideToUtf8(std::wstring(view.className));
    if (view.type)
        out += " (" + cppName(*view.type) + ")";
    return out;
}

WorldView viewOf(NetRole& role)
{
    WorldView v;
    // One packet for every copy of the view; the role is current while the
    // copies are written, as when it writes a joining client's world.
    std::unique_ptr<Packet> copies;
    NetRole::Scope scope(&role);
    if (copyWriter)
        copies = std::make_unique<Packet>(Packet::NETWORK, 4096);
    std::vector<std::pair<int, OvxBase*>> byId(role.objectMap.begin(), role.objectMap.end());
    // Sorting by id lets two roles' views line up index by index in lockstepDifference.
    std::sort(byId.begin(), byId.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    v.objects.reserve(byId.size());
    for (const auto& [id, o] : byId) {
        ObjectView ov;
        ov.id = id;
        ov.className = o->getClass()->name;
        OvxBase* parent = o->getParentObject();
        // An object with no parent, or with a parent whose id is not positive, reports 0.
        ov.parentId = parent && parent->objectUID > 0 ? parent->objectUID : 0;
        ov.state = o->state;
        Drone* d = kindOf<Drone>(o);
        ov.buddyId = d && d->buddy ? d->buddy->objectUID : 0;
        TestRoot* r = kindOf<TestRoot>(o);
        // value holds the hp for a drone, the player count for a TestRoot, and 0 for anything
        // else.
        ov.value = d ? d->hp : r ? r->players : 0;
        if (auto* drawn = kindOf<Renderable>(o)) {
            ov.bHasPosition = true;
            ov.x = drawn->position.x;
            ov.y = drawn->position.y;
            ov.z = drawn->position.z;
        }
        // A test's describer can fill its own fields after the common ones; type and the hash are
        // set after it.
        if (describeObject)
            describeObject(*o, ov);
        ov.type = &typeid(*o);
        if (copies) {
            // The packet is reset for each object, so each hash covers that object's copy alone.
            copies->resetForWriting();
            copyWriter(role, *o, *copies);
            ov.copy = hashBytes(copies->data(), static_cast<size_t>(copies->contentLength()));
        }
        v.objects.push_back(ov);
    }
    // The generator is compared as raw bytes, so any difference in its state shows.
    std::memcpy(v.random.data(), &role.netRandom, sizeof(NetRandom));
    v.nextObjectUID = role.nextObjectUID;
    return v;
}

Bytes copyBytes(NetRole& role, int id)
{
    OvxBase* o = role.lookupObject(id);
    // An unknown id yields empty bytes.
    if (!o)
        return {};
    NetRole::Scope scope(&role);
    Packet p(Packet::NETWORK, 4096);
    (copyWriter ? copyWriter : &writeCopy)(role, *o, p);
    return contentOf(p);
}

std::string copyDifference(const Bytes& server, const Bytes& client)
{
    constexpr size_t BEFORE = 4, SHOWN = 24; // bytes
    size_t at = 0;
    // at ends at the first differing index, or at the shorter length when one copy is a prefix of
    // the other.
    while (at < server.size() && at < client.size() && server[at] == client[at])
        ++at;
    // Shows up to four bytes of context before the difference: at 10, the window starts at byte 6.
    // At most 24 bytes are printed, and " ..." marks more.
    const size_t from = at > BEFORE ? at - BEFORE : 0;
    auto hex = [from](const Bytes& b) {
        static const char* const DIGITS = "0123456789abcdef";
        std::string out;
        for (size_t i = from; i < b.size() && i < from + SHOWN; ++i)
            out += std::string(i > from ? " " : "") + DIGITS[b[i] >> 4] + DIGITS[b[i] & 15];
        return out + (b.size() > from + SHOWN ? " ..." : "");
    };
    return "the copies part at byte " + std::to_string(at) + " of " + std::to_string(server.size()) + " and " +
           std::to_string(client.size()) + "; from byte " + std::to_string(from) + ", the server's: " + hex(server) +
           "; the client's: " + hex(client);
}

// --- the pipe ---------------------------------------------------------------

PipeServer::PipeServer(double interval) : NetRole(GAME_LOCAL, true, L"PV7Emberfeast", 4.17, L"host", interval) {}

void PipeServer::start(RootObject* newRoot)
{
    Scope scope(this);
    // The root gets id 1; with no root given, a fresh TestRoot is made.
    registerObject(newRoot ? newRoot : new TestRoot, 1);
    root->start();
    // Called by hand on the server's root, so the post-copy code, such as the trace, runs there as
    // well.
    root->netPostReplicate();
}

PipeLink& PipeServer::connect(PipeClient& client)
{
    auto link = std::make_unique<PipeLink>();
    link->client = &client;
    // The client as the server's peer: a connection with the client's host
    // id and player name, as a transport would give it.
    auto peer = std::make_unique<Node>();
    peer->nodeUID = client.hostUID;
    peer->name = client.playerName;
    link->serverEnd = std::move(peer);
    link->clientEnd = std::make_unique<OvxBase>();
    // client.link points into this server's links, so it stays valid only while the server keeps
    // that link.
    client.link = link.get();
    links.push_back(std::move(link));
    return *links.back();
}

void PipeServer::sendToAll(Packet& payload)
{
    // Each connected link gets its own copy of the content; requested and dropped links get
    // nothing.
    for (auto& l : links)
        if (l->state == PipeLink::CONNECTED)
            l->toClient.push_back(contentOf(payload));
}

void PipeServer::receiveAll()
{
    for (auto& l : links) {
        // Only links waiting in REQUESTED are joined here, each once.
        if (l->state != PipeLink::REQUESTED)
            continue;
        // What was gathered before the peer existed is not for it.
        flushOutgoing();
        l->state = PipeLink::CONNECTED;
        l->client->serverNode = l->clientEnd.get();
        for (const auto& [id, o] : objectMap)
            l->requestsAtJoin[id] = o->stateGoto;
        Packet initial(Packet::NETWORK);
        writeInitialState(&initial);
        l->toClient.push_back(contentOf(initial));
        // Runs after the initial state is queued, so anything this sends lands behind the world on
        // the new client's queue.
        root->onPlayerConnected(l->serverEnd.get());
    }
    for (auto& l : links) {
        // Stops early if a packet made the server drop this link; the remaining payloads stay
        // queued.
        while (l->state == PipeLink::CONNECTED && !l->toServer.empty()) {
            Incoming p(l->toServer.front(), l->serverEnd.get());
            l->toServer.pop_front();
            processPacket(p);
        }
    }
}

void PipeServer::disconnectNode(OvxBase* node)
{
    for (auto& l : links) {
        // Only the first drop of a link notifies the root and removes the peer; later calls find
        // it DROPPED and skip it.
        if (l->serverEnd.get() == node && l->state != PipeLink::DROPPED) {
            l->state = PipeLink::DROPPED;
            // The first reason given is kept.
            if (l->endReason.empty())
                l->endReason = "the server ended it";
            if (root)
                root->onPlayerDisconnected(node);
            onPeerRemoved(node);
        }
    }
}

PipeClient::PipeClient(double interval) : NetRole(GAME_LOCAL, false, L"PV7Emberfeast", 4.17, L"guest", interval) {}

void PipeClient::sendToAll(Packet& payload)
{
    if (link && link->state == PipeLink::CONNECTED)
        link->toServer.push_back(contentOf(payload));
}

void PipeClient::receiveAll()
{
    // Stops if processing drops the link, and leaves the rest of the queue unread.
    while (link && link->state == PipeLink::CONNECTED && !link->toClient.empty()) {
        Incoming p(link->toClient.front(), link->clientEnd.get());
        link->toClient.pop_front();
        // As a datagram connection stamps it; a recording keeps it.
        p.receiveTime = OvxNetwork::now();
        // The first payload is the whole world from writeInitialState; the state requests as read
        // are recorded for comparison with the server's requestsAtJoin.
        if (bFirstPayload) {
            readWorld(p);
            bFirstPayload = false;
            for (const auto& [id, o] : objectMap)
                link->requestsAsRead[id] = o->stateGoto;
        } else {
            processPacket(p);
        }
    }
}

NetRole::CommandResult PipeClient::processCommand(Packet& payload, int code)
{
    if (code == SPAWNOBJ || code == SPAWNNAMED)
        ++spawnsTaken;
    const CommandResult result = NetRole::processCommand(payload, code);
    // Only the first failing command sets the reason; later failures keep it.
    if (result != CommandResult::Done && link && link->endReason.empty()) {
        // The name is picked by the code's low two bits, the same two bits that writeCode sends.
        static const char* const NAMES[] = {"SPAWNOBJ", "SPAWNNAMED", "COPYOBJ", "RPCCALL"};
        link->endReason = std::string("the client ") + (result == CommandResult::Refused ? "refused" : "dropped") +
                          " a " + NAMES[code & 3] + " command" +
                          (payload.failure.empty() ? std::string() : ": " + wideToUtf8(payload.failure));
    }
    return result;
}

bool PipeClient::getServerRoundTrip(double& seconds) const
{
    // Reports no round trip unless connected; otherwise the stored roundTrip.
    if (!link || link->state != PipeLink::CONNECTED)
        return false;
    seconds = roundTrip;
    return true;
}

void PipeClient::disconnectNode(OvxBase*)
{
    if (!link)
        return;
    link->state = PipeLink::DROPPED;
    if (link->endReason.empty())
        link->endReason = "the client ended it (quit reason " + std::to_string(quitReason) + ")";
}

RecordingRole::RecordingRole(bool bServer)
    : NetRole(GAME_LOCAL, bServer, L"PV7Emberfeast", 4.17, L"tester", 0.001)
{
    // A client recording role uses its own peer member as the server's node; a server recording
    // role sets none.
    if (!bServer)
        serverNode = &peer;
}
