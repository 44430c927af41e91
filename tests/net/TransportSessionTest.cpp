// Whole sessions over the datagram stack: a game on one machine over the
// emulated localhost queue, a soak with emulated loss and lag, and games over
// real UDP sockets on 127.0.0.1 (in one process, and in two).
#include "RootDrones.h"
#include "TransportFixture.h"

#include "engine/core/PrivateRandom.h"
#include "engine/core/SystemUtils.h"
#include "platform/System.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace {

// The private random seed is fixed, so the emulated loss and lag fall the same way on every run.
struct SessionTest : TransportFixture {
    std::unique_ptr<WorldServer> server;
    std::vector<std::unique_ptr<WorldClient>> clients;
    int frameNumber = 0;

    void SetUp() override
    {
        TransportFixture::SetUp();
        privateRandomSeed = 4242;
    }
    void TearDown() override
    {
        // Clients and the server are destroyed before the base TearDown deletes the network
        // service.
        clients.clear();
        server.reset();
        TransportFixture::TearDown();
    }

    void startServer(uint32_t ip = NetAddress::LOCALHOST)
    {
        server = std::make_unique<WorldServer>();
        // The connection is attached before start, so start can use it.
        attachConnection(*server, ip);
        server->start();
    }
    WorldClient& startClient(const std::wstring& name = L"guest")
    {
        // The vector holds unique_ptrs, so the returned reference stays valid when later clients
        // make the vector grow.
        clients.push_back(std::make_unique<WorldClient>(name));
        attachConnection(*clients.back());
        clients.back()->start(server->connection->address);
        return *clients.back();
    }

    // One frame of every role, the server first.
    void frame()
    {
        ++frameNumber;
        // The clock moves one testFrameStep (1/60 s, set in the fixture's SetUp) before every role
        // ticks.
        advance(testFrameStep);
        if (server)
            server->tick(0, 0);
        for (auto& c : clients)
            if (c)
                c->tick(0, 0);
    }
    // Frames until `done` or the limit; true when done.
    bool runUntil(const std::function<bool()>& done, int limit, bool bSleep = false)
    {
        // done is checked before each frame and once more after the last one, so at most `limit`
        // frames run. bSleep gives real sockets time to deliver.
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            frame();
            if (bSleep)
                platform::sleepMs(1);
        }
        return done();
    }
    // A client is in lockstep once it has its first payload and the test's view of its world
    // equals the server's.
    bool inLockstep(WorldClient& c) { return !c.bFirstPayload && viewOf(*server) == viewOf(c); }
    template <class Fn>
    void onServer(Fn&& fn)
    {
        // The callback runs with the server as the current role, so the changes it makes are
        // server-side changes.
        NetRole::Scope scope(server.get());
        fn();
    }
    TestRoot* rootOf(NetRole& role) { return static_cast<TestRoot*>(role.root); }
    // The server's peer for a client.
    Node* peerOf(const WorldClient& c)
    {
        // Finds the server's node for a client by matching the client's own connection address;
        // null when there is none.
        for (BasicLink* l = server->nodes.firstChild; l; l = l->next)
            if (static_cast<Node*>(l)->address == c.connection->address)
                return static_cast<Node*>(l);
        return nullptr;
    }
    static Drone* drone(NetRole& role, int index) { return droneUnderRoot(role, index); }
};

} // namespace

TEST_F(SessionTest, AGameOnOneMachineJoinsExchangesObjectsAndLeaves)
{
    startServer();
    WorldClient& first = startClient(L"Ann");
    // Both clients ask for the same name, and the later node on the server is expected as "Ann-1".
    WorldClient& second = startClient(L"Ann");
    ASSERT_TRUE(first.connection->bEmulated);
    ASSERT_TRUE(runUntil([&] { return !first.bFirstPayload && !second.bFirstPayload; }, 10));
    EXPECT_EQ(server->countNodes(), 2);
    EXPECT_EQ(static_cast<Node*>(server->nodes.lastChild)->name, L"Ann-1");
    ASSERT_TRUE(runUntil([&] { return inLockstep(first) && inLockstep(second); }, 5));
    EXPECT_EQ(rootOf(first)->players, 2);

    // Each frame the server acts; after every frame both clients hold its
    // world (one frame behind at most, so the check runs a frame later).
    for (int round = 0; round < 30; ++round) {
        // Every fifth round adds two drones, and each round sets the hp of drone round % 3. Round
        // 12 registers and adds a lone drone directly, and round 20 destroys drone 1.
        onServer([&] {
            if (round % 5 == 0)
                rootOf(*server)->spawnDrones(2);
            if (Drone* d = drone(*server, round % 3))
                d->setHp(round);
            if (round == 12) {
                Drone* alone = new Drone;
                server->registerObject(alone, 0);
                server->root->netAddChild(alone);
            }
            if (round == 20)
                drone(*server, 1)->destroy();
        });
        frame();
        // Two frames per round give the server's changes time to reach both clients before the
        // check.
        frame();
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_TRUE(inLockstep(first));
        EXPECT_TRUE(inLockstep(second));
    }
    // A client's request on its own drone comes back to every machine.
    server->setOwner(drone(*server, 0), peerOf(first));
    server->setOwner(drone(*server, 1), peerOf(second));
    {
        NetRole::Scope scope(&first);
        // The boost is requested in the first client's scope. The second client seeing hp rise by
        // 100 shows the server ran it and passed it on to every machine.
        drone(first, 0)->boost(100);
    }
    const int before = drone(*server, 0)->hp;
    ASSERT_TRUE(runUntil([&] { return drone(second, 0)->hp == before + 100; }, 5));

    // The second leaves: the server hears DISCONNECT at once.
    clients[1].reset();
    frame();
    EXPECT_EQ(server->countNodes(), 1);
    EXPECT_EQ(server->ownerOf(drone(*server, 1)), nullptr) << "a peer's objects are nobody's once it leaves";
    EXPECT_NE(server->ownerOf(drone(*server, 0)), nullptr);
    frame();
    EXPECT_EQ(rootOf(first)->players, 1);
    EXPECT_TRUE(inLockstep(first));
    // The server ends: the first client's session ends with it.
    server.reset();
    // A single client tick after the server is gone is enough to end the client's session with
    // QUIT_DISCONNECTED and no node.
    clients[0]->tick(0, 0);
    EXPECT_EQ(clients[0]->quitReason, NetRole::QUIT_DISCONNECTED);
    EXPECT_EQ(clients[0]->firstNode(), nullptr);
}

TEST_F(SessionTest, AClientRequestsEverySecondUntilTheServerAnswers)
{
    startServer();
    // Every request reaching the server is dropped and counted as lost, so the lost count is the
    // number of requests.
    server->connection->lossProbability = 1.0; // the server hears nothing
    WorldClient& client = startClient();
    int requests = 0;
    for (int i = 0; i < 200; ++i) {
        frame();
        // The totals plus the current window give every loss so far, including those in windows
        // that have already rolled.
        requests = server->connection->totals.packetsLost + server->connection->getCurrentStats()->packetsLost;
    }
    // 200 frames of 1/60 s: at 1/60 s, then every second.
    EXPECT_EQ(requests, 4);
    EXPECT_EQ(client.firstNode(), nullptr);
    // Once loss is switched off, the next request gets through and the client joins within 80
    // frames.
    server->connection->lossProbability = 0.0;
    EXPECT_TRUE(runUntil([&] { return !client.bFirstPayload; }, 80));
}

TEST_F(SessionTest, AReplayClientSendsNoRequests)
{
    startServer();
    // A replay client is built by hand with GAME_REPLAY. It is expected to send nothing and never
    // reach the server, while still holding one node of its own.
    clients.push_back(std::make_unique<WorldClient>(L"replay", 0.05, NetRole::GAME_REPLAY));
    attachConnection(*clients.back());
    clients.back()->start(server->connection->address);
    for (int i = 0; i < 100; ++i)
        frame();
    EXPECT_EQ(clients.back()->connection->getCurrentStats()->packetsSent, 0);
    EXPECT_EQ(server->firstNode(), nullptr);
    EXPECT_EQ(clients.back()->countNodes(), 1);
}

TEST_F(SessionTest, TheEmergencyKeyQuitsOnceWhenXGoesDown)
{
    // The hooks are captureless lambdas, so the state they read lives in statics.
    static bool held[2];
    static int modifiers;
    // held[0] is the key now and held[1] the key in the previous frame. A quit is expected only
    // when X goes down with modifiers 4, and then with reason 7.
    NetRole::controlHeld = [](int code, bool bPrevious) { return code == NetRole::KEY_X && held[bPrevious]; };
    NetRole::controlModifiers = [] { return modifiers; };
    startServer();
    WorldClient& client = startClient();
    const struct {
        bool now, before;
        int mods;
        int quit;
    } steps[] = {{true, false, 1, 0}, {true, false, 4, 7}, {true, true, 4, 0}, {false, true, 4, 0}};
    for (const auto& s : steps) {
        held[0] = s.now;
        held[1] = s.before;
        modifiers = s.mods;
        client.quitReason = 0;
        frame();
        EXPECT_EQ(client.quitReason, s.quit);
    }
    // The hooks are cleared so later tests do not read this test's statics.
    NetRole::controlHeld = nullptr;
    NetRole::controlModifiers = nullptr;
}

TEST_F(SessionTest, ASoakWithLossAndLagDeliversEveryMessageInOrder)
{
    for (double loss : {0.05, 0.20}) {
        SCOPED_TRACE("loss " + std::to_string(loss));
        ProbeHost a(true);
        ProbeHost b(false);
        attachConnection(a);
        attachConnection(b);
        for (NetConnection* c : {a.connection, b.connection}) {
            c->lossProbability = loss;
            c->lagBase = 0.02;
            c->lagSpread = 0.03;
        }
        // Join, however many tries it takes.
        for (int i = 0; i < 2000 && !b.firstNode(); ++i) {
            // A connect request is resent every 60 frames (each simulated second) until b has a
            // node, because any request may be lost.
            if (i % 60 == 0)
                b.sendConnect(a.connection->address);
            advance(testFrameStep);
            a.receiveAll();
            b.receiveAll();
        }
        ASSERT_NE(b.firstNode(), nullptr);
        ASSERT_NE(a.firstNode(), nullptr);
        std::vector<Bytes> sent;
        std::vector<Bytes> got;
        size_t scanned = 0;
        Packet empty(Packet::NETWORK, 0);
        // After 2400 frames no more messages are sent; up to 1600 more frames let resends catch
        // up.
        for (int i = 0; i < 4000 && (i < 2400 || got.size() < sent.size()); ++i) {
            Node* toB = a.firstNode();
            Node* toA = b.firstNode();
            ASSERT_TRUE(toA && toB) << "a session ended at frame " << i;
            Packet m(Packet::NETWORK, 0);
            if (i < 2400) {
                // Mostly small, now and then a message of several fragments.
                const int size = (i % 50 == 0) ? 1300 : 4 + (i * 37) % 200;
                Bytes bytes(static_cast<size_t>(size));
                for (int k = 0; k < size; ++k)
                    bytes[static_cast<size_t>(k)] = static_cast<uint8_t>(i + k);
                m.doBytes(bytes.data(), size);
                sent.push_back(bytes);
            }
            a.sendToNode(m, toB);
            // b sends an empty message every frame so traffic flows in both directions as well.
            b.sendToNode(empty, toA);
            advance(testFrameStep);
            a.receiveAll();
            b.receiveAll();
            // The empty messages of the last frames arrive too; leave them out.
            for (; scanned < b.messages.size(); ++scanned)
                if (!b.messages[scanned].empty())
                    got.push_back(b.messages[scanned]);
        }
        ASSERT_EQ(got.size(), sent.size());
        EXPECT_TRUE(got == sent) << "a message arrived out of order or changed";
        const NetStatisticsSample& lost = b.connection->totals;
        // At least one packet must have been lost, or the run did not test recovery.
        EXPECT_GT(lost.packetsLost, 0);
    }
}

TEST_F(SessionTest, RolesStayInLockstepThroughLossAndLag)
{
    startServer();
    WorldClient& client = startClient();
    for (NetConnection* c : {server->connection, client.connection}) {
        c->lossProbability = 0.1;
        c->lagBase = 0.03;
        c->lagSpread = 0.02;
    }
    // Joining at 10% loss may take many tries, so up to 2000 frames are allowed.
    ASSERT_TRUE(runUntil([&] { return !client.bFirstPayload; }, 2000));
    for (int round = 0; round < 200; ++round) {
        onServer([&] {
            if (round % 20 == 0)
                rootOf(*server)->spawnDrones(3);
            if (Drone* d = drone(*server, round % 5))
                d->setHp(round * 3);
        });
        frame();
    }
    // Once the rounds stop, up to 600 frames let the client catch up, and the session must still
    // have its one node.
    EXPECT_TRUE(runUntil([&] { return inLockstep(client); }, 600));
    EXPECT_EQ(server->countNodes(), 1);
}

TEST_F(SessionTest, AGameOverRealUdpOnLoopbackJoinsAndLeaves)
{
    network().bEmulateLocalhost = false;
    startServer();
    WorldClient& client = startClient();
    ASSERT_FALSE(client.connection->bEmulated);
    // Real sockets deliver in wall time, so each frame sleeps 1 ms and the limits are large.
    ASSERT_TRUE(runUntil([&] { return !client.bFirstPayload; }, 3000, true));
    onServer([&] { rootOf(*server)->spawnDrones(4); });
    ASSERT_TRUE(runUntil([&] { return inLockstep(client) && drone(client, 3) != nullptr; }, 3000, true));
    // Destroying the client ends its session; the server is expected to drop the node and count no
    // players.
    clients.clear();
    ASSERT_TRUE(runUntil([&] { return server->countNodes() == 0; }, 3000, true));
    EXPECT_EQ(rootOf(*server)->players, 0);
}

TEST_F(SessionTest, TwoProcessesPlayOverRealUdp)
{
    network().bEmulateLocalhost = false;
    startServer();
    // A process that runs slowly must not time out; only DISCONNECT ends the session.
    server->nodeTimeout = 1e6; // the session ends by DISCONNECT only
    const NetAddress address = server->connection->address;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The client process: join, wait for the drones, ask for a boost,
        // see the answer, leave. The exit code says how far it got.
        server.release(); // the parent's copy; not this process's to end
        auto client = std::make_unique<WorldClient>(L"remote");
        attachConnection(*client);
        client->nodeTimeout = 1e6;
        client->start(address);
        int stage = 1;
        for (int i = 0; i < 20000 && stage < 4; ++i) {
            advance(testFrameStep);
            client->tick(0, 0);
            platform::sleepMs(1);
            if (stage == 1 && !client->bFirstPayload && client->root && drone(*client, 2)) {
                NetRole::Scope scope(client.get());
                drone(*client, 0)->boost(1000);
                stage = 2;
            } else if (stage == 2 && drone(*client, 0)->hp >= 1000) {
                stage = 4;
            }
        }
        client.reset(); // says DISCONNECT
        // Exit code 0 means the boost came back. Otherwise the code is 10 plus the stage reached,
        // which the parent reports.
        _exit(stage == 4 ? 0 : 10 + stage);
    }
    onServer([&] { rootOf(*server)->spawnDrones(3); });
    int status = -1;
    bool bJoined = false;
    // onJoin is set before the server's first frame, so the client's join cannot be missed. It
    // gives the new node drone 0 so its boost is accepted.
    server->onJoin = [&](Node* node) {
        server->setOwner(drone(*server, 0), node);
        bJoined = true;
    };
    for (int i = 0; i < 30000; ++i) {
        frame();
        platform::sleepMs(1);
        // The child is polled without blocking each frame, so the server keeps ticking while the
        // client plays.
        if (waitpid(child, &status, WNOHANG) == child)
            break;
    }
    ASSERT_TRUE(WIFEXITED(status)) << "the client process did not end";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the client process stopped at stage " << WEXITSTATUS(status) - 10;
    ASSERT_TRUE(runUntil([&] { return server->countNodes() == 0; }, 3000, true));
    EXPECT_TRUE(bJoined);
    // The server's own drone shows the boost, so the client's request ran on the server.
    EXPECT_GE(drone(*server, 0)->hp, 1000);
    EXPECT_EQ(rootOf(*server)->players, 0);
}
