// Payloads of the command stream come from other machines: any bytes. A small
// world of registered classes and remote calls takes them as a client would
// from its server, or as the server would from a client; the same bytes are
// also read as a saved game.
//
// Input: one mode byte, then payloads, each a 2-byte little-endian length and
// its bytes (a length past the end takes the rest).
//   mode bit 0: the role is the server (else a client)
//   mode bit 1: the client starts empty, as before its first payload
//   mode bit 2: read the payloads as saved games instead
//
// With PV7_FUZZ_SEEDS set to a folder, the libFuzzer build writes a few sound
// inputs there before it starts.
#include "FuzzInput.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Ovx.h"
#include "engine/core/OvxBase.h"
#include "engine/core/Packet.h"
#include "engine/core/RPC.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "engine/core/SavePacket.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/net/NetRole.h"
#include "engine/net/RootObject.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

class FuzzThing : public OvxBase {
    OVX_DECLARE_CLASS();

public:
    void netReplicate(Packet& packet) override
    {
        OvxBase::netReplicate(packet);
        packet.doInt(state);
        packet.doInt(number);
        packet.doFloat(x);
        packet.doVector(x, y, z);
        packet.doBool(bFlag);
        packet.doUString(name, 16);
        FuzzThing* other = static_cast<FuzzThing*>(otherRef.target);
        packet.doPointer(other);
        if (!packet.bWriting)
            otherRef.set(other);
        packet.doResourcePointer2(resource);
        packet.doDoubleAsFloat(speed);
    }
    void onStateChange() override
    {
        if (ServerOnlyBlock block; !block.bSkip)
            netSetStateValue(state);
    }

    // Every machine.
    void fuzzEvery(int value, const std::wstring& text, FuzzThing* object);
    void local_fuzzEvery(int value, const std::wstring& text, FuzzThing* object);
    // A client's request.
    void fuzzRequest(int value);

    int number = 0;
    float x = 0, y = 0, z = 0;
    bool bFlag = false;
    std::wstring name;
    ObjectRef otherRef{this}; // weak: the other thing may be deleted first
    OvxBase* resource = nullptr;
    double speed = 0;
};
OVX_DEFINE_NETWORKED_CLASS(FuzzThing, OvxBase)

class FuzzRoot : public RootObject {
    OVX_DECLARE_CLASS();

public:
    void netReplicate(Packet& packet) override
    {
        OvxBase::netReplicate(packet);
        packet.doUString(title, 32);
        replicateNextObjectUID(packet);
    }
    std::wstring title;
};
OVX_DEFINE_NETWORKED_CLASS(FuzzRoot, RootObject)

class FuzzEveryCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    FuzzEveryCall() : RPC(true, true, false) {}
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doInt(value);
        packet.doUString(text, 24);
        packet.doPointer(object);
    }
    const RuntimeClass* getTargetClass() const override { return &FuzzThing::classRecord; }
    void execute() override { static_cast<FuzzThing*>(target)->local_fuzzEvery(value, text, object); }
    int value = 0;
    std::wstring text;
    FuzzThing* object = nullptr;
};
OVX_DEFINE_CLASS(FuzzEveryCall, RPC)

class FuzzRequestCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    FuzzRequestCall() : RPC(true, false, true) {}
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doInt(value);
    }
    const RuntimeClass* getTargetClass() const override { return &FuzzThing::classRecord; }
    CallOwner getCallOwner() const override { return CallOwner::Target; }
    void execute() override { static_cast<FuzzThing*>(target)->fuzzEvery(value, L"asked", nullptr); }
    int value = 0;
};
OVX_DEFINE_CLASS(FuzzRequestCall, RPC)

class FuzzClientsCall : public RPC {
    OVX_DECLARE_CLASS();

public:
    FuzzClientsCall() : RPC(false, true, false) {}
    void serialize(Packet& packet) override
    {
        RPC::serialize(packet);
        packet.doBool(bFlag);
    }
    void execute() override { target->bVisible = bFlag; }
    bool bFlag = false;
};
OVX_DEFINE_CLASS(FuzzClientsCall, RPC)

void FuzzThing::fuzzEvery(int value, const std::wstring& text, FuzzThing* object)
{
    FuzzEveryCall m;
    m.value = value;
    m.text = text;
    m.object = object;
    m.call(this);
}

void FuzzThing::fuzzRequest(int value)
{
    FuzzRequestCall m;
    m.value = value;
    m.call(this);
}

// Game code of the kinds the engine serves: values, timed states, objects
// made on every machine, the list operations and the networked delete (last:
// it may end this object).
void FuzzThing::local_fuzzEvery(int value, const std::wstring& text, FuzzThing* object)
{
    NetRole* role = THEROLE;
    number = value + role->netRandom.getI(value & 0xFF);
    name = text;
    setState(value & 7, (value & 8) ? 0.0 : 0.5);
    switch ((value >> 4) & 7) {
    case 1:
        if (countChildren() < 8) {
            FuzzThing* made = new FuzzThing;
            role->registerObject(made, 0);
            addChild(made);
        }
        break;
    case 2:
        if (object)
            netAddChild(object);
        break;
    case 3:
        if (object)
            netRemoveChild(object);
        break;
    case 4:
        netPostReplicateAll();
        netPostSpawnAll();
        break;
    case 5:
        if (object && role->root)
            role->root->netDelete(object);
        break;
    case 6:
        if (role->root)
            role->root->reseedRandom(static_cast<uint32_t>(value));
        break;
    default:
        break;
    }
}

} // namespace

namespace {

// Made once and kept for the whole run (never ended, so that no static
// destructor runs after the formatter's own statics are gone).
Ovx* engine = nullptr;
ResourceManager* resources = nullptr;
OvxBase* spark = nullptr;

class FuzzRole : public NetRole {
public:
    explicit FuzzRole(bool bServer) : NetRole(GAME_LOCAL, bServer, L"PV7Emberfeast", 4.17, L"fuzz", 0.001)
    {
        if (!bServer)
            serverNode = &peer;
    }
    void disconnectNode(OvxBase*) override { bEnded = true; }
    OvxBase peer;
    bool bEnded = false;
};

double fixedStep()
{
    return 0.02;
}

void setUpOnce()
{
    static bool bDone = false;
    if (bDone)
        return;
    bDone = true;
    RuntimeClassManager::getInstance()->buildClassArray();
    engine = new Ovx;
    resources = new ResourceManager;
    spark = new OvxBase;
    ovx = engine;
    engine->pResourceManager = resources;
    resources->addResource(spark, L"spark");
    ErrorManager::setExitHook(crashOnFatal);
    NetRole::frameDelta = fixedStep;
}

// A world: the root (1), a thing under it (2) with a thing under that (3),
// and a thing in no list (4); the counter at 10.
void populate(NetRole& role)
{
    NetRole::Scope scope(&role);
    role.bExecutesOnClient = true; // as if made on every machine: nothing sent
    role.registerObject(new FuzzRoot, 1);
    auto* a = new FuzzThing;
    auto* b = new FuzzThing;
    role.registerObject(a, 2);
    role.registerObject(b, 3);
    role.registerObject(new FuzzThing, 4);
    role.root->addChild(a);
    a->addChild(b);
    a->otherRef.set(b);
    a->resource = spark;
    role.bExecutesOnClient = false;
    role.nextObjectUID = 10;
}

// Ends whatever the input made that nothing owns: every object in no list
// that the registry or a save read still names.
void cleanUp(NetRole& role, const std::vector<OvxBase*>& made)
{
    NetRole::Scope none(nullptr);
    std::set<OvxBase*> loose;
    for (OvxBase* o : made)
        if (!o->parent)
            loose.insert(o);
    for (const auto& entry : role.objectMap)
        if (!entry.second->parent)
            loose.insert(entry.second);
    for (OvxBase* o : loose)
        delete o;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    setUpOnce();
    if (size == 0)
        return 0;
    const uint8_t mode = data[0];
    const bool bServer = mode & 1;
    FuzzRole role(bServer);
    if (bServer || !(mode & 2))
        populate(role);
    // Thing 2 is the client's own; 3 and 4 are nobody's.
    role.setOwner(role.lookupObject(2), &role.peer);
    std::vector<OvxBase*> made;
    for (const FuzzMessage& message : messagesOf(data, size, 1)) {
        const std::vector<uint8_t>& bytes = message.bytes;
        if (mode & 4) {
            SavePacket save(0);
            save.setContent(bytes.data(), static_cast<int>(bytes.size()));
            save.creatableClasses = {&FuzzThing::classRecord};
            NetRole::Scope scope(&role);
            save.doObjectIndex(role.root);
            OvxBase* o = nullptr;
            while (!save.bError && save.remaining() > 0)
                save.doPointer2(o);
            // A damaged save: the packet deletes what it made. A sound one
            // hands its objects over, registered where they were.
            if (save.bError)
                continue;
            for (const SavePacket::Created& c : save.createdObjects)
                made.push_back(c.object);
            save.registerCreated();
            continue;
        }
        Packet payload(Packet::NETWORK, 0);
        payload.setContent(bytes.data(), static_cast<int>(bytes.size()));
        payload.sourceNode = &role.peer;
        role.processPacket(payload);
        if (role.bEnded)
            break;
        role.tick(0, 0);
    }
    cleanUp(role, made);
    return 0;
}

namespace {

std::vector<uint8_t> bytesOf(const Packet& p)
{
    return std::vector<uint8_t>(p.data(), p.data() + p.contentLength());
}

// Sound inputs made by the program's own writers.
void writeSeeds(const std::string& folder)
{
    setUpOnce();
    FuzzRole server(true);
    populate(server);
    Packet initial(Packet::NETWORK);
    server.writeInitialState(&initial);
    {
        NetRole::Scope scope(&server);
        auto* thing = static_cast<FuzzThing*>(server.lookupObject(2));
        server.outgoing.resetForWriting();
        for (int v : {0x11, 0x29, 0x2A, 0x3B, 0x44, 0x5C, 0x66, 0x07})
            thing->fuzzEvery(v, L"seed", static_cast<FuzzThing*>(server.lookupObject(3)));
        thing->setState(3, 0.0);
        FuzzClientsCall c;
        c.bFlag = true;
        c.call(thing);
    }
    std::vector<uint8_t> calls = bytesOf(server.outgoing);
    writeSeed(folder, "seed-client-world", {2}, {bytesOf(initial), calls});
    writeSeed(folder, "seed-client-calls", {0}, {calls});

    FuzzRole client(false);
    populate(client);
    {
        NetRole::Scope scope(&client);
        client.outgoing.resetForWriting();
        static_cast<FuzzThing*>(client.lookupObject(2))->fuzzRequest(0x31);
        static_cast<FuzzThing*>(client.lookupObject(3))->fuzzRequest(0x15);
    }
    writeSeed(folder, "seed-server-requests", {1}, {bytesOf(client.outgoing)});

    SavePacket save;
    {
        NetRole::Scope scope(&server);
        save.doObjectIndex(server.root);
        OvxBase* a = server.lookupObject(2);
        save.doPointer2(a);
    }
    writeSeed(folder, "seed-save", {4}, {bytesOf(save)});
    cleanUp(server, {});
    cleanUp(client, {});
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (const char* folder = std::getenv("PV7_FUZZ_SEEDS"))
        writeSeeds(folder);
    return 0;
}
