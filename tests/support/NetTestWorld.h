#pragma once
// A small replicated world for the network tests: a root, drones with a few
// replicated values, their remote calls, and roles joined by an in-process
// pipe that carries whole payloads in order.
#include "engine/core/OvxBase.h"
#include "engine/core/Packet.h"
#include "engine/net/NetRole.h"
#include "engine/net/RootObject.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

using Bytes = std::vector<uint8_t>;

Bytes contentOf(const Packet& p);

// A packet reading the given bytes, as if it came from `source`.
struct Incoming : Packet {
    Incoming(const Bytes& bytes, OvxBase* source);
};

class Drone : public OvxBase {
    OVX_DECLARE_CLASS();

public:
    void netReplicate(Packet& packet) override;
    void netPostSpawn() override { ++postSpawns; }
    void netPostReplicate() override;
    // Replicates the server's state changes to the clients.
    void onStateChange() override;

    // Every machine.
    void setHp(int value);
    void local_setHp(int value) { hp = value; }
    // A client's request; the server answers with setHp.
    void boost(int amount);
    void local_boost(int amount) { setHp(hp + amount); }

    int hp = 0;
    float x = 0.0f;
    Drone* buddy = nullptr;
    int postSpawns = 0;    // not replicated
    int stateChanges = 0;  // not replicated
};

class TestRoot : public RootObject {
    OVX_DECLARE_CLASS();

public:
    void netReplicate(Packet& packet) override;
    // Reseeds from the private generator, as the game's root does.
    void onPlayerConnected(OvxBase* node) override;
    void onPlayerDisconnected(OvxBase* node) override;
    void netPostReplicate() override;

    // Every machine: `count` drones with values from the replicated
    // generator, each the buddy of the one before.
    void spawnDrones(int count);
    void local_spawnDrones(int count);
    // Every machine.
    void setPlayers(int count);

    int players = 0;
};

// One registered object as the lockstep comparer sees it.
struct ObjectView {
    int id = 0;
    // The class record's own name: views are made every frame, and a copy
    // of each name was most of their cost.
    std::wstring_view className;
    int parentId = 0; // 0 for the role or none
    int state = 0;
    int value = 0;   // a drone's hp, the root's player count, or what describeObject sets
    int buddyId = 0; // a drone's buddy
    // A drawable's position (exactly: roles that compute from the same
    // numbers agree bit for bit).
    bool bHasPosition = false;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // A hash of the bytes the object's copy carries as its role would send
    // it (its netReplicate), when the view is made with copies (copyWriter
    // set): every replicated field, compared without a list per class.
    uint64_t copy = 0;
    // The object's C++ class, for a reader of a failure (not compared).
    const std::type_info* type = nullptr;
    bool operator==(const ObjectView& other) const;
};
// "_1fba92f5 (PlayerObject)": the registered name and the C++ class.
std::string classNames(const ObjectView& view);
// The C++ name of the class, demangled.
std::string cppName(const std::type_info& type);

// The values the tests compare between machines.
struct WorldView {
    std::vector<ObjectView> objects; // by ascending id
    std::array<uint8_t, sizeof(NetRandom)> random{};
    int nextObjectUID = 0;
    bool operator==(const WorldView&) const = default;
};
// Suites of higher libraries fill in what they compare of their own
// classes (value, position) here; it runs after the defaults.
extern std::function<void(OvxBase& object, ObjectView& view)> describeObject;
// When set, every view holds each object's copy (ObjectView::copy) as this
// writes it into the packet for the role: netReplicate, with what the
// machines hold differently on purpose held at one value (the game suites'
// table). Unset, views hold no copies.
extern void (*copyWriter)(NetRole& role, OvxBase& object, Packet& packet);
// The plain writer: the object's netReplicate.
void writeCopy(NetRole& role, OvxBase& object, Packet& packet);
// 64-bit FNV-1a of the bytes.
uint64_t hashBytes(const uint8_t* data, size_t size);
WorldView viewOf(NetRole& role);
// The bytes of the copy of the object with that id as copyWriter (else
// writeCopy) writes it for the role (empty without the object).
Bytes copyBytes(NetRole& role, int id);
// Where two copies part: the offset of the first byte that differs and the
// bytes from a little before it on, in hex, of each.
std::string copyDifference(const Bytes& server, const Bytes& client);

class PipeClient;

// The pipe: the server's end of each client link, with the payloads queued
// each way.
struct PipeLink {
    enum State { REQUESTED, CONNECTED, DROPPED };
    PipeClient* client = nullptr;
    std::unique_ptr<OvxBase> serverEnd; // the client as the server's peer
    std::unique_ptr<OvxBase> clientEnd; // the server as the client's peer
    std::deque<Bytes> toServer;
    std::deque<Bytes> toClient;
    State state = REQUESTED;
    // Why the session ended, as the end that ended it said.
    std::string endReason;
    // Each object's request (stateGoto) by id, which a copy does not carry:
    // the server's as it wrote the client's world, the client's as it had
    // read it.
    std::map<int, int> requestsAtJoin;
    std::map<int, int> requestsAsRead;
};

class PipeServer : public NetRole {
public:
    explicit PipeServer(double interval = 0.001);
    // Registers the root (a TestRoot when null) as id 1 and starts it.
    void start(RootObject* newRoot = nullptr);
    // Adds the client; the server accepts it in its next network tick.
    PipeLink& connect(PipeClient& client);

    void sendToAll(Packet& payload) override;
    void receiveAll() override;
    void disconnectNode(OvxBase* node) override;

    std::vector<std::unique_ptr<PipeLink>> links;
};

class PipeClient : public NetRole {
public:
    explicit PipeClient(double interval = 0.001);
    void sendToAll(Packet& payload) override;
    void receiveAll() override;
    void disconnectNode(OvxBase* node) override;
    // The pipe's round trip (roundTrip) while it is connected.
    bool getServerRoundTrip(double& seconds) const override;
    // Counts the spawn commands taken (spawnsTaken), then takes the command.
    CommandResult processCommand(Packet& payload, int code) override;

    PipeLink* link = nullptr;
    int spawnsTaken = 0; // SPAWNOBJ and SPAWNNAMED commands read
    bool bFirstPayload = true;
    double roundTrip = 0.0; // seconds
};

// A role that keeps what the transport would do: the payloads sent and the
// sessions ended.
class RecordingRole : public NetRole {
public:
    explicit RecordingRole(bool bServer);
    void sendToAll(Packet& payload) override { sent.push_back(contentOf(payload)); }
    void disconnectNode(OvxBase* node) override { ended.push_back(node); }
    // A drone belongs to the player object it hangs under.
    const OvxBase* playerObjectOf(const OvxBase* object) const override
    {
        return object ? static_cast<const OvxBase*>(object->parent) : nullptr;
    }

    std::vector<Bytes> sent;
    std::vector<OvxBase*> ended;
    OvxBase peer; // the other machine
};

// When set, registrations and applied copies note themselves here
// ("spawn 4", "copy 4").
extern std::vector<std::string>* netTrace;
void traceNet(const char* what, int id);

// Unregisters and deletes every registered object in no list: the objects a
// test made or spawned and never linked.
void deleteOrphans(NetRole& role);

// The frame step every role reads, in seconds (installed as the roles' frame
// delta).
extern double testFrameStep;
double testFrameDelta();

// Writes the bits of one command code.
void writeCode(Packet& p, int code);

// The payload of one COPYOBJ of `object` as its role writes it now (a test
// forges a copy by changing the object's values around the call).
Bytes copyCommand(NetRole& role, OvxBase& object);
// The same while each int32 field holds the value beside it; the fields
// get their own values back after.
Bytes forgedCopy(NetRole& role, OvxBase& object, std::initializer_list<std::pair<int32_t*, int32_t>> values);
// The payload of one RPCCALL of the message class with `classId` on the
// object with id `target`, whose arguments `args` writes.
Bytes callCommand(uint32_t classId, int target, const std::function<void(Packet&)>& args);
// Puts the payload to the client as its server would and runs the client's
// turn: whether the client refused it (its session ended).
bool clientRefuses(PipeClient& client, const Bytes& payload);
int indexOf(const RuntimeClass& cls);
