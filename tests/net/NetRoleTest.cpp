/*
 * Exercises a networked role, server or client, that registers objects by numeric id, writes
 * spawn, copy and call commands into a bit-packed outgoing packet, and reads such payloads back in
 * processPacket. The helpers write payloads command by command, and ClientWorld and ServerWorld
 * give each case a fresh role holding a root at id 1 and a drone at id 5. A refused payload ends
 * the sender's session, which the recording role lists in `ended`, and must leave the registry and
 * the tree as they were. Other tests cover the network tick grid, ownership rules for client
 * requests, machine-only blocks, quit texts and rate-limited refusal logs.
 */
#include "support/NetTestWorld.h"

#include "engine/core/ClientOnlyBlock.h"
#include "engine/core/Ovx.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/OvxBasePointer.h"
#include "engine/core/PropertyContainer.h"
#include "engine/core/PropertyInt.h"
#include "engine/core/RPC.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "engine/core/ServerOnlyBlock.h"
#include "engine/core/SystemUtils.h"
#include "engine/core/TimeKeeper.h"
#include "engine/net/LineRateLimit.h"
#include "engine/net/Node.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// A missing class is recorded as a test failure, not a crash; the caller still gets nullptr then.
const RuntimeClass* classNamed(const wchar_t* name)
{
    const RuntimeClass* c = RuntimeClassManager::getInstance()->findByName(name);
    EXPECT_NE(c, nullptr) << "no class " << wideToUtf8(name);
    return c;
}

// The class with this fixed id is used below as the networked delete message: its command carries
// the target id, then the id of the object to delete.
const RuntimeClass* netDeleteClass()
{
    return RuntimeClassManager::getInstance()->findById(0xea4cce71u);
}

void putUInt(Packet& p, int v)
{
    // Unsigned values go out in groups of seven bits, lowest group first, as the wire test shows:
    // 300 becomes 0xAC 0x02 and 1000 becomes 0xE8 0x07.
    p.doUInt(v);
}

void putInt(Packet& p, int v)
{
    p.doInt(v);
}

void putClass(Packet& p, const RuntimeClass* c)
{
    p.doClassID(c);
}

// The head of a copy of object `id` whose child list is `children` (the
// list's bit set, the ids, 0 at its end); the object's own fields follow.
void putCopyWithChildren(Packet& p, int id, const std::vector<int>& children)
{
    writeCode(p, NetRole::COPYOBJ);
    putUInt(p, id);
    // The set bit says a child list follows; putCopyWithChildren(p, 6, {5}) writes the copy code,
    // 6, the bit, 5 and the closing 0.
    uint8_t one = 1;
    p.doBit(one, 0);
    for (int child : children)
        putUInt(p, child);
    putUInt(p, 0);
}

// What writes one command: its code, the class when one is given, then
// `ids` as unsigned values and `values` as signed ones.
std::function<void(Packet&)> command(int code, const RuntimeClass* cls, std::vector<int> ids,
                                     std::vector<int> values = {})
{
    // The lambda captures by value so the writer outlives its arguments and can be called again,
    // as the tables of cases do when they build each payload inside a loop.
    return [=](Packet& p) {
        writeCode(p, code);
        if (cls)
            putClass(p, cls);
        for (int id : ids)
            putUInt(p, id);
        for (int v : values)
            putInt(p, v);
    };
}

Bytes bytesOf(const std::function<void(Packet&)>& write)
{
    // Writes into a fresh network packet and returns only the written content, so two writers can
    // be compared byte for byte.
    Packet p(Packet::NETWORK, 64);
    write(p);
    return contentOf(p);
}

// A client holding a root (1), a drone under it (5), a drone in no list (6),
// with its counter at 10. The role deletes the loose drone as it ends.
struct ClientWorld {
    RecordingRole role{false};
    Drone* linked = new Drone;
    Drone* loose = new Drone;
    ClientWorld()
    {
        // Registration needs the role current. With the counter at 10, the next in-order spawn
        // must carry id 10, which is why later cases see a spawn of 11 refused as out of order.
        NetRole::Scope scope(&role);
        role.registerObject(new TestRoot, 1);
        role.registerObject(linked, 5);
        role.root->addChild(linked);
        role.registerObject(loose, 6);
        role.nextObjectUID = 10;
    }
};

// A server holding a root (1) and a drone under it (5).
struct ServerWorld {
    RecordingRole role{true};
    Drone* drone = new Drone;
    ServerWorld()
    {
        NetRole::Scope scope(&role);
        // Without this flag the server would write a spawn for each registration, and cases that
        // check whether outgoing is empty would see those bytes.
        role.bExecutesOnClient = true; // set up as if on every machine: nothing sent
        role.registerObject(new TestRoot, 1);
        role.registerObject(drone, 5);
        role.root->addChild(drone);
        role.bExecutesOnClient = false;
        // The counter is set after the named registrations, as in ClientWorld, so named ids never
        // move it.
        role.nextObjectUID = 10;
    }
};

} // namespace

TEST(NetRoleTest, RegistryHandsOutIdsInOrderAndNamedIdsLeaveTheCounter)
{
    RecordingRole client(false);
    NetRole::Scope scope(&client);
    // Registering with id 0 takes the next counter value, so the three objects get 100, 101 and
    // 102; the counter then stands at 103.
    client.nextObjectUID = 100;
    OvxBase* made[3];
    for (OvxBase*& o : made) {
        o = new OvxBase;
        client.registerObject(o, 0);
    }
    EXPECT_EQ(made[0]->objectUID, 100);
    EXPECT_EQ(made[1]->objectUID, 101);
    EXPECT_EQ(made[2]->objectUID, 102);

    // SPAWNNAMED carries the class and an explicit id (7); an id below the counter leaves the
    // counter at 103, and the payload comes from the client's own server peer, so it is accepted.
    Incoming named(bytesOf(command(NetRole::SPAWNNAMED, &Drone::classRecord, {7})), &client.peer);
    client.processPacket(named);
    EXPECT_NE(dynamic_cast<Drone*>(client.lookupObject(7)), nullptr);
    EXPECT_EQ(client.nextObjectUID, 103);
    EXPECT_TRUE(client.ended.empty());
}

TEST(NetRoleTest, ANewRoleStartsItsCounterFromThePrivateGenerator)
{
    for (int i = 0; i < 20; ++i) {
        // The constructor starts the counter from a generator other than the networked one; over
        // 20 roles it must stay between 2 and 257 inclusive.
        RecordingRole role(true);
        EXPECT_GE(role.nextObjectUID, 2);
        EXPECT_LE(role.nextObjectUID, 257);
        EXPECT_EQ(NetRoleBase::current, &role) << "a new role is current";
    }
}

TEST(NetRoleTest, TheServerAnnouncesOnlyObjectsMadeOutsideEveryMachineCode)
{
    RecordingRole server(true);
    NetRole::Scope scope(&server);
    Drone* alone = new Drone;
    // The server writes SPAWNOBJ with class and id only for objects made outside every-machine
    // code; with both flags set, each machine makes the object itself, so nothing is written.
    server.registerObject(alone, 0);
    Bytes expected = bytesOf(command(NetRole::SPAWNOBJ, &Drone::classRecord, {alone->objectUID}));
    EXPECT_EQ(contentOf(server.outgoing), expected);

    server.outgoing.resetForWriting();
    server.bExecutesOnClient = true;
    Drone* everywhere = new Drone;
    server.registerObject(everywhere, 0);
    server.bExecutesOnClient = false;
    EXPECT_EQ(server.outgoing.contentLength(), 0);
}

TEST(NetRoleTest, CommandsShareBitBytesOnTheWire)
{
    // The stream's own example: a spawn of class index 300 as id 1000, then
    // a call of message class 5 on id 1.
    Bytes literal = bytesOf([](Packet& p) {
        writeCode(p, NetRole::SPAWNOBJ);
        putUInt(p, 300);
        putUInt(p, 1000);
        writeCode(p, NetRole::RPCCALL);
        putUInt(p, 5);
        putUInt(p, 1);
    });
    // The first byte 0x0C holds the bits of both command codes, so the call's code takes no byte
    // of its own; then 300 as 0xAC 0x02, 1000 as 0xE8 0x07, then 5 and 1.
    EXPECT_EQ(literal, (Bytes{0x0C, 0xAC, 0x02, 0xE8, 0x07, 0x05, 0x01}));

    // The role writes the same shape.
    RecordingRole server(true);
    NetRole::Scope scope(&server);
    server.registerObject(new TestRoot, 1);
    // Drops the root's spawn so that only the drone's spawn and the following call are compared.
    server.outgoing.resetForWriting();
    // With the counter at 1000, the drone gets id 1000, as in the literal.
    server.nextObjectUID = 1000;
    Drone* d = new Drone;
    server.registerObject(d, 0);
    server.root->netPostSpawnAll(); // a message that carries only its target
    const RuntimeClass* postSpawnAll = RuntimeClassManager::getInstance()->findById(0x9a4605a1u);
    ASSERT_NE(postSpawnAll, nullptr);
    Bytes expected = bytesOf([&](Packet& p) {
        writeCode(p, NetRole::SPAWNOBJ);
        putUInt(p, Drone::classRecord.index);
        putUInt(p, 1000);
        writeCode(p, NetRole::RPCCALL);
        putUInt(p, postSpawnAll->index);
        putUInt(p, 1);
    });
    EXPECT_EQ(contentOf(server.outgoing), expected);
    // The role's first byte matches the literal's, so the code bits pack the same way whatever
    // class index follows.
    EXPECT_EQ(expected[0], 0x0C);
}

TEST(NetRoleTest, InitialStateSpawnsEveryObjectBeforeCopyingAny)
{
    RecordingRole server(true);
    Drone* d9 = new Drone;
    Drone* d4 = new Drone;
    {
        NetRole::Scope scope(&server);
        // Registered out of id order, with 9 under 4 and a buddy reference back to 4, so that a
        // copy may name a child or buddy; the client must spawn every object before reading any
        // copy.
        server.registerObject(d9, 9);
        server.registerObject(new TestRoot, 1);
        server.registerObject(d4, 4);
        server.root->addChild(d4);
        d4->addChild(d9);
        d9->buddy = d4;
    }
    Packet initial(Packet::NETWORK);
    server.writeInitialState(&initial);

    struct TraceClient : RecordingRole {
        TraceClient() : RecordingRole(false) {}
        // Traces each spawn into the shared list beside the "copy" lines the role traces, giving
        // one ordered record of both.
        void registerObject(OvxBase* o, int id) override
        {
            traceNet("spawn", id);
            RecordingRole::registerObject(o, id);
        }
    } client;
    std::vector<std::string> trace;
    netTrace = &trace;
    Incoming in(contentOf(initial), &client.peer);
    client.processPacket(in);
    netTrace = nullptr;
    // Spawns and then copies come in ascending id order (1, 4, 9), not in the order the server
    // registered them.
    EXPECT_EQ(trace, (std::vector<std::string>{"spawn 1", "spawn 4", "spawn 9", "copy 1", "copy 4", "copy 9"}));
    EXPECT_TRUE(client.ended.empty());
    EXPECT_TRUE(viewOf(client) == viewOf(server));
    EXPECT_EQ(client.nextObjectUID, server.nextObjectUID) << "the root's copy carries the counter";
}

TEST(NetRoleTest, NetworkTicksFollowAGridOfTheInterval)
{
    RecordingRole role(true);
    role.netTickInterval = 0.5;
    testFrameStep = 0.25;
    std::vector<int> ticked;
    // Worked example: the first frame ticks at once, then ticks fall at local times 0.5, 1.0, 1.5
    // and 2.0, that is frames 2, 4, 6 and 8, five in all.
    for (int frame = 1; frame <= 8; ++frame) {
        role.tick(0, 0);
        if (role.bNetTick)
            ticked.push_back(frame);
    }
    EXPECT_EQ(ticked, (std::vector<int>{1, 2, 4, 6, 8}));
    EXPECT_EQ(role.localTime, 2.0);
    EXPECT_EQ(role.sent.size(), 5u) << "every network tick sends, empty or not";
    EXPECT_EQ(NetRoleBase::current, nullptr) << "the tick leaves no role current";

    // A 60-second frame still gives only one tick, the sixth, and the next tick is set 0.5 after
    // the current time instead of at each missed grid point.
    testFrameStep = 60.0; // more than 100 intervals
    role.tick(0, 0);
    EXPECT_TRUE(role.bNetTick);
    EXPECT_EQ(role.netTickCount, 6);
    EXPECT_EQ(role.nextNetTickTime, role.localTime + 0.5);
    testFrameStep = 1.0 / 60.0;
}

TEST(NetRoleTest, AFrameOffTheGridCatchesUpToTheNextGridPoint)
{
    // Interval 0.5; the third frame ends at 1.375, between grid points: the
    // next tick is due at 1.5 on the grid, not 0.5 after the late frame.
    const struct {
        double step;
        bool bTick;
        double next; // nextNetTickTime after the frame
    } frames[] = {
        {0.25, true, 0.5}, {0.25, true, 1.0}, {0.875, true, 1.5}, {0.125, true, 2.0}, {0.375, false, 2.0},
        {0.25, true, 2.5}, {1.3125, true, 3.5},
    };
    // Worked rows: frame 6 ends at 2.125 and sets 2.5, not 2.625; the last frame ends at 3.4375,
    // past both 2.5 and 3.0, yet ticks once and sets 3.5.
    RecordingRole role(true);
    role.netTickInterval = 0.5;
    int n = 0;
    for (const auto& f : frames) {
        SCOPED_TRACE(++n);
        testFrameStep = f.step;
        role.tick(0, 0);
        EXPECT_EQ(role.bNetTick, f.bTick);
        EXPECT_EQ(role.nextNetTickTime, f.next);
    }
    EXPECT_EQ(role.netTickCount, 6) << "at most one network tick a frame";
    testFrameStep = 1.0 / 60.0;
}

TEST(NetRoleTest, AReceivedDeleteThatNamesTheRootIsRefused)
{
    ClientWorld w;
    Incoming in(bytesOf([](Packet& p) {
                    writeCode(p, NetRole::RPCCALL);
                    const RuntimeClass* cls = RuntimeClassManager::getInstance()->findById(0xea4cce71u);
                    p.doClassID(cls);
                    putUInt(p, 1); // the target: the root
                    putUInt(p, 1); // the object to delete: the root
                }),
                &w.role.peer);
    // The root stays registered and under the role; the refusal ends the session with the client's
    // server peer.
    w.role.processPacket(in);
    EXPECT_EQ(w.role.lookupObject(1), w.role.root);
    ASSERT_NE(w.role.root, nullptr);
    EXPECT_EQ(w.role.root->parent, &w.role);
    EXPECT_EQ(w.role.ended, std::vector<OvxBase*>{&w.role.peer}) << "the client's world has gone apart";
}

TEST(NetRoleTest, AClientRefusesUnsoundPayloadsWithoutAFatalCheck)
{
    RuntimeClassManager* m = RuntimeClassManager::getInstance();
    const RuntimeClass* setHp = classNamed(L"SetHpCall");
    struct Case {
        const char* what;
        std::function<void(Packet&)> write;
        bool bRefused;
    };
    const Case cases[] = {
        {"an empty payload", [](Packet&) {}, false},
        {"a sound call", command(NetRole::RPCCALL, setHp, {5}, {42}), false},
        {"a class index past the end",
         command(NetRole::RPCCALL, nullptr, {static_cast<int>(m->classArray.size()) + 5}),
         true},
        {"a spawn of a message class", command(NetRole::SPAWNNAMED, setHp, {20}), true},
        {"a spawn of a class without a factory", command(NetRole::SPAWNNAMED, &PropertyInt::classRecord, {20}), true},
        {"a spawn of a class that is not an object", command(NetRole::SPAWNNAMED, &BasicLink::classRecord, {20}), true},
        {"a spawn under a taken id", command(NetRole::SPAWNNAMED, &Drone::classRecord, {5}), true},
        {"a second root", command(NetRole::SPAWNNAMED, &TestRoot::classRecord, {1}), true},
        {"a spawn out of order", command(NetRole::SPAWNOBJ, &Drone::classRecord, {11}), true},
        {"a spawn under id 0", command(NetRole::SPAWNNAMED, &Drone::classRecord, {0}), true},
        {"a copy of an unknown object", command(NetRole::COPYOBJ, nullptr, {99}), true},
        {"a copy that links the root under a drone", [](Packet& p) { putCopyWithChildren(p, 6, {1}); }, true},
        {"a copy that takes a child of another object", [](Packet& p) { putCopyWithChildren(p, 6, {5}); }, true},
        {"a copy of the root with a counter below the registry",
         [&](Packet& p) {
             // A counter of 6 would make the next spawn reuse id 6, which the loose drone already
             // holds.
             putCopyWithChildren(p, 1, {5});
             putInt(p, 0);  // players
             putUInt(p, 6); // the counter
         },
         true},
        {"a call of an object class", command(NetRole::RPCCALL, &Drone::classRecord, {5}), true},
        {"a call of the message base itself", command(NetRole::RPCCALL, &RPC::classRecord, {5}), true},
        {"a call on an unknown object", command(NetRole::RPCCALL, setHp, {99}, {1}), true},
        {"a call on a target of another class", command(NetRole::RPCCALL, setHp, {1}, {1}), true},
        {"a call cut short", command(NetRole::RPCCALL, setHp, {5}), true},
        {"a networked delete of the root", command(NetRole::RPCCALL, netDeleteClass(), {1, 1}), true},
        {"a networked delete on a drone as the root", command(NetRole::RPCCALL, netDeleteClass(), {5, 6}), true},
        {"an id of five bytes over the range",
         [&](Packet& p) {
             writeCode(p, NetRole::COPYOBJ);
             // The groups add up to all 32 bits set, a value past the range an id may take, so the
             // copy is refused instead of read.
             uint8_t big[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x0F};
             p.doBytes(big, 5);
         },
         true},
    };
    // Each case gets a new ClientWorld, so one refusal cannot carry over into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClientWorld w;
        WorldView before = viewOf(w.role);
        Incoming in(bytesOf(c.write), &w.role.peer);
        w.role.processPacket(in);
        // A refusal ends the session and sets QUIT_DISCONNECTED with no fatal check; the empty
        // payload and the sound call leave both untouched.
        EXPECT_EQ(!w.role.ended.empty(), c.bRefused);
        EXPECT_EQ(w.role.quitReason, c.bRefused ? NetRole::QUIT_DISCONNECTED : NetRole::QUIT_NONE);
        ASSERT_NE(w.role.root, nullptr);
        EXPECT_EQ(w.role.root->parent, &w.role);
        EXPECT_EQ(w.linked->parent, w.role.root);
        EXPECT_EQ(w.loose->parent, nullptr);
        // Only refused cases compare the registry, since the sound call changes the drone's state.
        if (c.bRefused) {
            EXPECT_TRUE(viewOf(w.role).objects == before.objects) << "the registry is as it was";
        }
    }
}

TEST(NetRoleTest, ARoleEndingDeletesTheObjectsItHoldsLinkedNowhere)
{
    // Every payload spawns drones 10 and 11 and links 11 under 10 (a copy of
    // 10); no copy links 10 anywhere. Then comes the case's tail.
    const RuntimeClass* setHp = classNamed(L"SetHpCall");
    struct Case {
        const char* what;
        std::function<void(Packet&)> tail;
        bool bRefused;
    };
    const Case cases[] = {
        {"nothing more", [](Packet&) {}, false},
        {"a copy of an unknown object", command(NetRole::COPYOBJ, nullptr, {99}), true},
        {"a call on an unknown object", command(NetRole::RPCCALL, setHp, {99}, {1}), true},
        {"a copy of the new drone cut short",
         [](Packet& p) {
             writeCode(p, NetRole::COPYOBJ);
             putUInt(p, 11);
             uint8_t none = 0;
             // The cleared bit says no child list follows, and the payload then stops before the
             // drone's fields, so reading runs out.
             p.doBit(none, 0);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the role, so that they see its end.
        OvxBase watcher;
        // These references clear their target when the object they name goes; after the role ends,
        // each one must read nullptr.
        ObjectRef spawned{&watcher}, linkedUnderIt{&watcher}, loose{&watcher}, inTree{&watcher};
        {
            ClientWorld w;
            Incoming in(bytesOf([&](Packet& p) {
                            // Spawns 10 and then 11 in counter order, which the ClientWorld
                            // counter of 10 allows.
                            for (int id : {10, 11}) {
                                writeCode(p, NetRole::SPAWNOBJ);
                                putClass(p, &Drone::classRecord);
                                putUInt(p, id);
                            }
                            putCopyWithChildren(p, 10, {11});
                            putInt(p, 0);   // state
                            putInt(p, 7);   // hp
                            float x = 0.0f;
                            p.doFloat(x);
                            putUInt(p, 0);  // buddy
                            c.tail(p);
                        }),
                        &w.role.peer);
            w.role.processPacket(in);
            EXPECT_EQ(!w.role.ended.empty(), c.bRefused);
            loose.set(w.loose);
            inTree.set(w.linked);
            if (c.bRefused) {
                // A refused payload takes what it spawned with it at once;
                // what the client held before stays.
                EXPECT_EQ(w.role.lookupObject(10), nullptr);
                EXPECT_EQ(w.role.lookupObject(11), nullptr);
                EXPECT_EQ(w.role.lookupObject(w.loose->objectUID), w.loose);
                EXPECT_EQ(w.role.lookupObject(w.linked->objectUID), w.linked);
            } else {
                ASSERT_NE(w.role.lookupObject(10), nullptr);
                ASSERT_NE(w.role.lookupObject(11), nullptr);
                // When accepted, 10 is registered but has no parent, and 11 sits under it; both
                // stay until the role ends.
                EXPECT_EQ(w.role.lookupObject(10)->parent, nullptr);
                EXPECT_EQ(w.role.lookupObject(11)->parent, w.role.lookupObject(10));
                spawned.set(w.role.lookupObject(10));
                linkedUnderIt.set(w.role.lookupObject(11));
            }
        }
        EXPECT_EQ(spawned.target, nullptr);
        EXPECT_EQ(linkedUnderIt.target, nullptr);
        EXPECT_EQ(loose.target, nullptr);
        EXPECT_EQ(inTree.target, nullptr);
    }
}

TEST(NetRoleTest, AClientTakesPayloadsOnlyFromItsServer)
{
    ClientWorld w;
    OvxBase stranger;
    const RuntimeClass* setHp = RuntimeClassManager::getInstance()->findByName(L"SetHpCall");
    // The payload comes from an object other than the client's server peer: it is dropped without
    // effect, with no hp change and no session end.
    Incoming in(bytesOf(command(NetRole::RPCCALL, setHp, {5}, {42})), &stranger);
    w.role.processPacket(in);
    EXPECT_EQ(w.linked->hp, 0);
    EXPECT_TRUE(w.role.ended.empty());
    EXPECT_EQ(w.role.quitReason, NetRole::QUIT_NONE);
}

TEST(NetRoleTest, TheServerTakesOnlyTheCallsAClientMayMake)
{
    auto request = [](const wchar_t* name, int target, int amount) {
        return command(NetRole::RPCCALL, classNamed(name), {target}, {amount});
    };
    auto boostCall = [&](int target, int amount) { return request(L"BoostCall", target, amount); };
    enum Owner { NOBODY, SENDER, ANOTHER };
    struct Case {
        const char* what;
        std::function<void(Packet&)> write;
        Owner droneOwner; // of the drone (5)
        Owner rootOwner;  // of the root (1), the drone's player object here
        bool bRefused;
        int hp;
    };
    const Case cases[] = {
        {"a request on the sender's own object", boostCall(5, 3), SENDER, NOBODY, false, 3},
        {"a request on another player's object", boostCall(5, 3), ANOTHER, NOBODY, true, 0},
        {"a request on an object nobody owns", boostCall(5, 3), NOBODY, NOBODY, true, 0},
        {"a request on an object of the sender's player", request(L"NudgeCall", 5, 6), NOBODY, SENDER, false, 6},
        {"a request on an object of another player", request(L"NudgeCall", 5, 6), SENDER, ANOTHER, true, 0},
        {"a request whose class declares no owner rule", request(L"UndeclaredBoostCall", 5, 7), SENDER, SENDER, true,
         0},
        {"a request on an object that just died, then a sound one",
         [&](Packet& p) {
             // An unknown target at the server is passed over, not refused, so the following sound
             // request still applies its amount of 4.
             boostCall(77, 3)(p);
             boostCall(5, 4)(p);
         },
         SENDER, NOBODY, false, 4},
        {"a request on an object of another class, then a sound one",
         [&](Packet& p) {
             // The root is not a drone, so this request is passed over in the same way, and the
             // next one sets hp to 2.
             boostCall(1, 3)(p);
             boostCall(5, 2)(p);
         },
         SENDER, SENDER, false, 2},
        {"an every-machine call from a client", request(L"SetHpCall", 5, 50), SENDER, SENDER, true, 0},
        {"a spawn from a client", command(NetRole::SPAWNOBJ, &Drone::classRecord, {10}), SENDER, SENDER, true, 0},
        {"a copy from a client",
         [&](Packet& p) {
             writeCode(p, NetRole::COPYOBJ);
             putUInt(p, 5);
             uint8_t zero = 0;
             p.doBit(zero, 0);
             putInt(p, 99);
         },
         SENDER, SENDER, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServerWorld w;
        OvxBase another;
        auto peerOf = [&](Owner o) -> const OvxBase* {
            return o == SENDER ? &w.role.peer : o == ANOTHER ? &another : nullptr;
        };
        // NOBODY maps to a null owner, so the drone and the root each start with the owner the
        // case names.
        w.role.setOwner(w.drone, peerOf(c.droneOwner));
        w.role.setOwner(w.role.root, peerOf(c.rootOwner));
        Incoming in(bytesOf(c.write), &w.role.peer);
        w.role.processPacket(in);
        // A refusal ends only the sender's session; the server's own quit reason stays QUIT_NONE.
        EXPECT_EQ(!w.role.ended.empty(), c.bRefused);
        if (c.bRefused) {
            EXPECT_EQ(w.role.ended[0], &w.role.peer) << "the sender's session ends";
        }
        EXPECT_EQ(w.drone->hp, c.hp);
        // The server's answer to a request goes to every client.
        EXPECT_EQ(w.role.outgoing.contentLength() > 0, c.hp != 0);
        EXPECT_EQ(w.role.quitReason, NetRole::QUIT_NONE);
    }
}

TEST(NetRoleTest, OwnershipGoesWithTheObjectAndWithThePeersSession)
{
    ServerWorld w;
    OvxBase another;
    w.role.setOwner(w.drone, &w.role.peer);
    w.role.setOwner(w.role.root, &another);
    EXPECT_EQ(w.role.ownerOf(w.drone), &w.role.peer);
    OvxBase unregistered;
    // Owners are kept only for registered objects; this call records nothing.
    w.role.setOwner(&unregistered, &w.role.peer);
    EXPECT_EQ(w.role.ownerOf(&unregistered), nullptr) << "only registered objects have owners";
    // The engine knows no player objects: the game's server names them.
    NetRole plain(NetRole::GAME_LOCAL, true, L"PV7Emberfeast", 4.17, L"host", 0.001);
    EXPECT_EQ(plain.playerObjectOf(w.drone), nullptr);
    // Constructing `plain` made it current; clearing current keeps it out of the block below.
    NetRoleBase::current = nullptr;
    {
        NetRole::Scope scope(&w.role);
        const int id = w.drone->objectUID;
        // Destroying the drone drops its owner entry as well, so a replacement under the same id
        // starts with no owner.
        w.drone->destroy();
        auto* replacement = new Drone;
        w.role.bExecutesOnClient = true;
        w.role.registerObject(replacement, id);
        w.role.bExecutesOnClient = false;
        EXPECT_EQ(w.role.ownerOf(replacement), nullptr) << "a new object under an old id is nobody's";
        w.role.root->addChild(replacement);
    }
    // The root's owner is untouched by the drone's removal and replacement.
    EXPECT_EQ(w.role.ownerOf(w.role.root), &another);
}

TEST(NetRoleTest, TheNetworkedDeleteRunsEverywhereAndNeverTakesTheRoot)
{
    ServerWorld w;
    NetRole::Scope scope(&w.role);
    const int id = w.drone->objectUID;
    // On a server, destroy() unregisters the drone, unlinks it and writes a networked delete call
    // addressed to the root (1) that names the drone's id.
    w.drone->destroy();
    EXPECT_EQ(w.role.lookupObject(id), nullptr);
    EXPECT_EQ(w.role.root->firstChild, nullptr);
    Bytes expected = bytesOf(command(NetRole::RPCCALL, netDeleteClass(), {1, id}));
    EXPECT_EQ(contentOf(w.role.outgoing), expected);

    // An object never registered goes at once and silently.
    w.role.outgoing.resetForWriting();
    (new OvxBase)->destroy();
    EXPECT_EQ(w.role.outgoing.contentLength(), 0);

    // The root stays.
    w.role.root->netDelete(w.role.root);
    EXPECT_EQ(w.role.lookupObject(1), w.role.root);
    EXPECT_EQ(w.role.outgoing.contentLength(), 0) << "a refused call is not sent either";
    std::wstring text = expectFatal([&] { w.role.root->destroy(); });
    EXPECT_NE(text.find(L"The root object cannot be deleted over the network."), std::wstring::npos);
}

TEST(NetRoleTest, ObjectsDeletedWithNoRoleCurrentLeaveTheRegistry)
{
    RecordingRole role(true);
    OvxBase* o = new OvxBase;
    role.registerObject(o, 42);
    // With no role current, the destructor only removes id 42 from the registry.
    NetRoleBase::current = nullptr;
    delete o;
    EXPECT_EQ(role.lookupObject(42), nullptr);
}

TEST(NetRoleDeathTest, DeletingARegisteredObjectWhileARoleIsCurrentIsFatal)
{
    // With a role current, deleting a registered object directly stops the process with exit code
    // 255 and the message shown.
    EXPECT_EXIT(
        {
            RecordingRole role(true);
            OvxBase* o = new OvxBase;
            role.registerObject(o, 42);
            delete o;
        },
        ::testing::ExitedWithCode(255),
        "Deletion of registered object 42 is not allowed \\(use NETDELETE instead\\)\\.");
}

TEST(NetRoleTest, ScopeGuardsLimitBlocksToOneMachine)
{
    struct Case {
        bool bServer;
        bool bServerBlockRuns;
        bool bClientBlockRuns;
    };
    const Case cases[] = {{true, true, false}, {false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bServer ? "server" : "client");
        RecordingRole role(c.bServer);
        NetRole::Scope scope(&role);
        role.bExecutesOnServer = role.bExecutesOnClient = true;
        bool ranServer = false, ranClient = false;
        // ServerOnlyBlock clears bExecutesOnClient while it lives and skips its body on a client;
        // nesting keeps the flag cleared, and leaving restores it. ClientOnlyBlock does the same
        // for the server flag.
        if (ServerOnlyBlock block; !block.bSkip) {
            ranServer = true;
            EXPECT_FALSE(role.bExecutesOnClient);
            EXPECT_TRUE(role.bExecutesOnServer);
            if (ServerOnlyBlock nested; !nested.bSkip) {
                EXPECT_FALSE(role.bExecutesOnClient);
            }
            EXPECT_FALSE(role.bExecutesOnClient);
        }
        EXPECT_TRUE(role.bExecutesOnClient);
        if (ClientOnlyBlock block; !block.bSkip) {
            ranClient = true;
            EXPECT_FALSE(role.bExecutesOnServer);
        }
        EXPECT_TRUE(role.bExecutesOnServer);
        EXPECT_EQ(ranServer, c.bServerBlockRuns);
        EXPECT_EQ(ranClient, c.bClientBlockRuns);
    }
}

TEST(NetRoleTest, TheRootListsTheCounterLastAndReseedsEveryGenerator)
{
    ServerWorld w;
    NetRole::Scope scope(&w.role);
    PropertyContainer* properties = w.role.root->createProperties();
    // The counter comes last among the root's properties, unsigned and bound to the role's field,
    // so a copy of the root carries the counter to clients.
    auto* last = dynamic_cast<PropertyInt*>(properties->lastChild);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->name, L"THEROLE->nextObjectUID");
    EXPECT_EQ(last->flags, Property::UNSIGNED);
    EXPECT_EQ(last->member, &w.role.nextObjectUID);
    delete properties;

    // The generator is advanced first, so the comparison shows that reseeding resets the whole
    // state.
    w.role.netRandom.next();
    w.role.root->reseedRandom(5489);
    NetRandom standard;
    standard.seed(5489);
    EXPECT_EQ(std::memcmp(&standard, &w.role.netRandom, sizeof standard), 0);
    // Reseeding also writes to outgoing, so clients receive it as well.
    EXPECT_GT(w.role.outgoing.contentLength(), 0);
}

TEST(NetRoleTest, QuitReasonsNameTheirTexts)
{
    // Each row pairs a quit reason with its text id; reasons 0, 5 and -1 fall back to the same id.
    const int table[][2] = {{0, 653}, {1, 649}, {2, 648}, {3, 650}, {4, 651}, {5, 653}, {7, 652}, {-1, 653}};
    RecordingRole role(false);
    for (const auto& row : table) {
        role.quitReason = row[0];
        EXPECT_EQ(role.getQuitReasonTextId(), row[1]) << row[0];
    }
    // Without a language service, the English texts.
    role.quitReason = NetRole::QUIT_PLAYBACKFINISHED;
    EXPECT_EQ(role.getQuitReasonText(), L"Playback finished.");
    role.quitReason = 5;
    EXPECT_EQ(role.getQuitReasonText(), L"Quit for an unknown reason.");
}

TEST(NetRoleTest, APointerObjectReplicatesItsObjectById)
{
    ServerWorld server;
    OvxBasePointer sent;
    sent.pObject = server.drone;
    Packet state(Packet::NETWORK, 64);
    {
        NetRole::Scope scope(&server.role);
        // With the server current, the pointer writes its object's id (5); the client reads that
        // id and resolves it in its own registry, consuming the whole packet.
        sent.netReplicate(state);
    }
    ClientWorld client;
    OvxBasePointer read;
    Incoming in(contentOf(state), &client.role.peer);
    {
        NetRole::Scope scope(&client.role);
        read.netReplicate(in);
    }
    EXPECT_FALSE(in.bError);
    EXPECT_EQ(in.remaining(), 0);
    EXPECT_EQ(read.pObject, client.linked) << "id 5 on both machines";
}

// A host's log must tell which of several peers misbehaved: every refusal
// line names the sender (address and port, and the name it joined under on
// a server), a class nobody has by its index, and a flood of refusals stays
// within the payload lines' rate.
TEST(NetRoleTest, RefusalLinesNameTheSenderAndAnUnknownClassWithinARate)
{
    // A private engine with a hand-driven clock: a counter in nanoseconds at a frequency of 1e9
    // and milliseconds from the same value, so moving clockNs moves every reading.
    Ovx engine;
    ovx = &engine;
    int64_t clockNs = 1000000000;
    TimeKeeper::Clocks clocks;
    clocks.counter = [&] { return clockNs; };
    clocks.frequency = 1000000000;
    clocks.milliseconds = [&] { return static_cast<uint32_t>(clockNs / 1000000); };
    engine.pTimeKeeper = new TimeKeeper(clocks);
    RuntimeClassManager* m = RuntimeClassManager::getInstance();
    // The class array is built first, so the index past its end is taken from its final size.
    m->buildClassArray();
    const int pastTheEnd = static_cast<int>(m->classArray.size()) + 5;
    struct Case {
        const char* what;
        bool bServer;
        std::function<void(Packet&)> write;
        std::vector<std::wstring> logged;
    };
    const Case cases[] = {
        {"a call of a class index past the end, at a server", true,
         command(NetRole::RPCCALL, nullptr, {pastTheEnd}),
         {format(L"no class has the index %d. (from 10.0.0.2:23017 (player Bob))", pastTheEnd)}},
        {"a spawn of a class index past the end, at a client", false,
         command(NetRole::SPAWNNAMED, nullptr, {pastTheEnd, 20}),
         {format(L"no class has the index %d. (from 10.0.0.2:23017)", pastTheEnd)}},
        {"a request on an object nobody owns", true,
         command(NetRole::RPCCALL, classNamed(L"BoostCall"), {5}, {1}),
         {L"Call BoostCall from a client refused: the target is not the sender's. (from 10.0.0.2:23017 (player Bob))"}},
        {"a copy of an unknown object at a client", false,
         command(NetRole::COPYOBJ, nullptr, {99}),
         {L"Copy of unknown object ID 99 refused. (from 10.0.0.2:23017)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log(engine);
        Node sender;
        sender.address = NetAddress(0x0A000002u, 23017);
        sender.name = L"Bob";
        std::unique_ptr<ServerWorld> server;
        std::unique_ptr<ClientWorld> client;
        RecordingRole* role = nullptr;
        if (c.bServer) {
            server = std::make_unique<ServerWorld>();
            role = &server->role;
        } else {
            client = std::make_unique<ClientWorld>();
            role = &client->role;
            // A client reads payloads only from its server node, so the sender must be that node
            // for the payload to be read and then refused.
            role->serverNode = &sender;
        }
        Incoming in(bytesOf(c.write), &sender);
        role->processPacket(in);
        ASSERT_EQ(role->ended.size(), 1u);
        for (const std::wstring& part : c.logged)
            EXPECT_EQ(log.count(part), 1) << wideToUtf8(part) << "\n" << wideToUtf8(log.text());
        // Every refusal also writes exactly one "Refused a payload of" line besides its reason.
        EXPECT_EQ(log.count(L"Refused a payload of "), 1);
    }
    // Many refusals in one second: a few lines, then one count.
    LogCapture log(engine);
    ServerWorld w;
    Node sender;
    for (int i = 0; i < 100; ++i) {
        Incoming in(bytesOf(command(NetRole::RPCCALL, nullptr, {pastTheEnd})), &sender);
        w.role.processPacket(in);
    }
    // A hundred refusals within one second produce only LINES_PER_SECOND payload lines.
    EXPECT_EQ(log.count(L"Refused a payload of "), LineRateLimit::LINES_PER_SECOND);
    // After the clock moves 1.5 s on, receiveAll lets the limiter write one line counting the
    // lines it held back.
    clockNs += 1500000000;
    w.role.receiveAll();
    EXPECT_EQ(log.count(format(L"%d more payload lines suppressed.", 100 - LineRateLimit::LINES_PER_SECOND)), 1);
    // Clears the engine globals so later tests do not see this engine or its clock.
    delete engine.pTimeKeeper;
    engine.pTimeKeeper = nullptr;
    ovx = nullptr;
}

// A client whose first payload is refused part way keeps none of the
// objects it spawned, in the tree or linked nowhere (a controller the
// enemy owns by reference), and its session ends.
TEST(NetRoleTest, ARefusedFirstPayloadLeavesNoRegisteredObjectBehind)
{
    PipeServer server;
    server.start();
    {
        NetRole::Scope scope(&server);
        for (int i = 0; i < 3; ++i) {
            auto* drone = new Drone;
            // Three drones in the root's tree, then one linked nowhere, all taking counter ids.
            server.registerObject(drone, 0);
            server.root->netAddChild(drone);
        }
        server.registerObject(new Drone, 0); // linked nowhere
    }
    PipeClient client;
    server.connect(client);
    // The tick sends the connection's data; the test drops it and feeds in its own payload.
    server.tick(0, 0);
    ASSERT_FALSE(client.link->toClient.empty());
    // The world's payload with a copy of an object nobody has at its end.
    client.link->toClient.clear();
    Packet world(Packet::NETWORK);
    server.writeInitialState(&world);
    // Appends a copy of id 4096, which nobody holds, so the client refuses only after spawning
    // everything in the initial state.
    writeCode(world, NetRole::COPYOBJ);
    putUInt(world, 4096);
    EXPECT_TRUE(clientRefuses(client, contentOf(world)));
    // Nothing remains: the registry is empty and the client has neither a root nor children.
    EXPECT_TRUE(client.objectMap.empty());
    EXPECT_EQ(client.root, nullptr);
    EXPECT_EQ(client.firstChild, nullptr);
    EXPECT_EQ(client.quitReason, NetRole::QUIT_DISCONNECTED);
}
