// A joined peer that floods the server with chunks, and anyone who floods it
// with handshake datagrams: the server's held chunks and its log stay
// bounded, the flooder's session ends, and the other players go on.
#include "TransportFixture.h"

#include "engine/core/Logger.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/SystemUtils.h"
#include "platform/System.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

// One normal datagram carrying `chunk` as sequence `sequence` from `uid`.
Bytes forgeChunk(uint32_t uid, int sequence, bool bMore, const Bytes& chunk)
{
    Packet p(Packet::NETWORK, 0);
    // Writing mode is set before the reset, so the reset prepares the packet for writing.
    p.bWriting = true;
    p.resetForWriting();
    p.doInt32(uid);
    p.doUInt(sequence);
    uint8_t more = bMore ? 1 : 0;
    p.doBit(more, 0);
    int ack = 0;
    p.doUInt(ack);
    uint8_t tag = 1;
    p.doBit(tag, 0);
    int length = static_cast<int>(chunk.size());
    p.doUInt(length);
    // The CRC is computed over the chunk alone in a separate packet, so the checksum field matches
    // exactly the bytes that follow it.
    Packet body(Packet::NETWORK, 0);
    body.setContent(chunk.data(), length);
    uint32_t crc = body.crc32(0, -1);
    p.doInt32(crc);
    // chunk is a const reference, so its data() is const; doBytes is given a writable copy
    // instead.
    Bytes copy = chunk;
    p.doBytes(copy.data(), length);
    return contentOf(p);
}

// Writes the special marker and the message type, then lets the callback append the body.
Bytes special(int32_t type, const std::function<void(Packet&)>& body)
{
    Packet p(Packet::NETWORK, 0);
    p.bWriting = true;
    p.resetForWriting();
    uint32_t marker = NetHost::SPECIAL_MARKER;
    p.doInt32(marker);
    p.doInt32(type);
    body(p);
    return contentOf(p);
}

struct FloodTest : TransportFixture {
    std::unique_ptr<WorldServer> server;
    std::unique_ptr<WorldClient> player;
    std::unique_ptr<ProbeHost> flooder;

    void SetUp() override
    {
        TransportFixture::SetUp();
        // A fixed seed makes the private generator draw the same values on every run.
        privateRandomSeed = 99;
    }
    void TearDown() override
    {
        // Both clients are destroyed before the server they talk to.
        flooder.reset();
        player.reset();
        server.reset();
        TransportFixture::TearDown();
    }
    void frame(bool bSleep)
    {
        // Moves the test clock one step, then ticks the server before the player. The flooder only
        // drains its inbox, and bSleep gives real sockets time to deliver.
        advance(testFrameStep);
        server->tick(0, 0);
        player->tick(0, 0);
        if (flooder)
            flooder->receiveAll();
        if (bSleep)
            platform::sleepMs(1);
    }
    bool runUntil(const std::function<bool()>& done, int limit, bool bSleep)
    {
        // Stops as soon as done() holds. Because the final check is returned, reaching the limit
        // yields false.
        for (int i = 0; i < limit && !done(); ++i)
            frame(bSleep);
        return done();
    }
    Drone* firstDrone(NetRole& role)
    {
        for (BasicLink* c = role.root ? role.root->firstChild : nullptr; c; c = c->next)
            if (auto* d = dynamic_cast<Drone*>(c))
                return d;
        return nullptr;
    }
    Node* serverNodeOf(const ProbeHost& host)
    {
        // Hosts are matched to server nodes by address; every child of nodes is treated as a Node.
        for (BasicLink* l = server->nodes.firstChild; l; l = l->next)
            if (static_cast<Node*>(l)->address == host.connection->address)
                return static_cast<Node*>(l);
        return nullptr;
    }
};

} // namespace

TEST_F(FloodTest, AChunkFloodEndsTheFloodersSessionWhileAnotherClientPlaysOn)
{
    struct Case {
        const char* what;
        bool bRealUdp;
        int chunkBytes;
    };
    const Case cases[] = {
        {"empty chunks, emulated", false, 0},
        {"one-byte chunks, emulated", false, 1},
        {"empty chunks, real UDP", true, 0},
        {"one-byte chunks, real UDP", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Switching emulation off makes the same steps run over real UDP sockets.
        network().bEmulateLocalhost = !c.bRealUdp;
        server = std::make_unique<WorldServer>();
        attachConnection(*server);
        server->start();
        player = std::make_unique<WorldClient>(L"player");
        attachConnection(*player);
        player->start(server->connection->address);
        ASSERT_TRUE(runUntil([&] { return !player->bFirstPayload; }, 3000, c.bRealUdp));

        flooder = std::make_unique<ProbeHost>(false, 4.17, L"flooder");
        attachConnection(*flooder);
        flooder->sendConnect(server->connection->address);
        ASSERT_TRUE(runUntil([&] { return flooder->firstNode() != nullptr; }, 3000, c.bRealUdp));
        // Two nodes here are the player and the flooder.
        ASSERT_EQ(server->countNodes(), 2);
        Node* held = serverNodeOf(*flooder);
        ASSERT_NE(held, nullptr);

        // Far more chunks than any message has, 100 a frame.
        const int total = 3 * Node::MAX_MESSAGE_CHUNKS;
        int maxHeld = 0;
        // One frame runs after every 100 sends and after the last one. Over real UDP, the 2 ms
        // sleep lets the datagrams reach the socket first.
        for (int sequence = 1; sequence <= total; ++sequence) {
            Packet d(Packet::NETWORK, 0);
            const Bytes bytes = forgeChunk(flooder->hostUID, sequence, true, Bytes(c.chunkBytes, 7));
            d.setContent(bytes.data(), static_cast<int>(bytes.size()));
            flooder->connection->sendRaw(d, server->connection->address);
            if (sequence % 100 == 0 || sequence == total) {
                if (c.bRealUdp)
                    platform::sleepMs(2);
                frame(c.bRealUdp);
                held = serverNodeOf(*flooder);
                // The server has already dropped the flooder's node, so there is nothing more to
                // measure.
                if (!held)
                    break;
                // Counts both queues together, chunks in order and chunks that arrived early, as
                // the total the server holds for this node.
                maxHeld = std::max(maxHeld, held->inQcontiguous.countChildren() + held->inQarrived.countChildren());
            }
        }
        // Well within the 5 s time-out: the session ends for what it sent.
        ASSERT_TRUE(runUntil([&] { return server->countNodes() == 1; }, 30, c.bRealUdp));
        EXPECT_LE(maxHeld, Node::MAX_MESSAGE_CHUNKS);
        EXPECT_EQ(server->countNodes(), 1);

        // The other player still plays: new drones reach it.
        {
            // The scope makes the server the current role while the drones are spawned.
            NetRole::Scope scope(server.get());
            static_cast<TestRoot*>(server->root)->spawnDrones(2);
        }
        ASSERT_TRUE(runUntil([&] { return firstDrone(*player) != nullptr; }, 3000, c.bRealUdp));
        EXPECT_EQ(viewOf(*server), viewOf(*player));
        EXPECT_NE(player->serverNode, nullptr);

        // Everything is torn down so the next case starts with a fresh server, player and flooder.
        flooder.reset();
        player.reset();
        server.reset();
    }
}

TEST_F(FloodTest, AMessageOfTheLargestLegalSizeArrivesWhole)
{
    ProbeHost host(true);
    attachConnection(host);
    // With room for four nodes, the client's CONNECT is accepted.
    host.maxNodes = 4;
    ProbeHost client(false);
    attachConnection(client);
    client.sendConnect(host.connection->address);
    // With emulated delivery, one drain on each side completes the handshake.
    host.receiveAll();
    client.receiveAll();
    ASSERT_NE(client.firstNode(), nullptr);
    Bytes largest(Node::MAX_MESSAGE);
    // The i>>9 term shifts the pattern every 512 bytes, so a chunk placed at the wrong offset
    // would differ. For example, i=512 gives 15872+1, which stores 1, while i=0 stores 0.
    for (size_t i = 0; i < largest.size(); ++i)
        largest[i] = static_cast<uint8_t>(i * 31 + (i >> 9));
    Incoming m(largest, nullptr);
    client.sendToNode(m, client.firstNode());
    host.receiveAll();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.messages[0] == largest);
    // The host keeps its node, so a message of the largest size does not end the session.
    EXPECT_NE(host.firstNode(), nullptr);
}

TEST_F(FloodTest, HandshakeFloodsFromUnknownSourcesGrowTheLogByABoundedAmount)
{
    TempFolder tmp;
    engine.pLogger = new Logger();
    const std::string logPath = wideToUtf8(engine.pLogger->getLogPath());
    ProbeHost host(true);
    attachConnection(host);
    host.maxNodes = 0; // full: every CONNECT is refused
    ProbeHost client(false);
    attachConnection(client);
    const uint32_t stranger = NetAddress::LOCALHOST + 77;
    const Bytes disconnect = special(NetHost::DISCONNECT, [](Packet& p) {
        uint32_t uid = 0x01020304;
        p.doInt32(uid);
    });
    const Bytes connect = special(NetHost::CONNECT, [](Packet& p) {
        std::wstring product = L"PV7Emberfeast", name = L"x";
        double version = 4.17;
        p.doUString(product, NetHost::MAX_PRODUCT_NAME);
        p.doDoubleAsFloat(version);
        p.doUString(name, NetHost::MAX_PLAYER_NAME);
    });
    const Bytes accept = special(NetHost::ACCEPT, [](Packet&) {});
    const Bytes refuse = special(NetHost::REFUSE, [](Packet& p) {
        std::wstring reason = L"no";
        p.doUString(reason, -1);
    });
    // Log growth is measured from this size, so lines written during setup are not counted.
    const uintmax_t before = std::filesystem::file_size(logPath);
    const int perKind = 3000;
    for (int i = 0; i < perKind; ++i) {
        // For i below 3000, the modulo never applies: ports run from 1000 to 3999, a new source
        // each time, so any bound must hold across sources.
        const NetAddress from(stranger, static_cast<uint16_t>(1000 + i % 50000));
        // DISCONNECT and CONNECT go to the host, while ACCEPT and REFUSE go to the client.
        putQueued(network(), disconnect, from, host.connection->address);
        putQueued(network(), connect, from, host.connection->address);
        putQueued(network(), accept, from, client.connection->address);
        putQueued(network(), refuse, from, client.connection->address);
        // Draining every 1000 iterations keeps the queued datagrams to a bounded batch.
        if (i % 1000 == 999) {
            host.receiveAll();
            client.receiveAll();
        }
    }
    host.receiveAll();
    client.receiveAll();
    const uintmax_t during = std::filesystem::file_size(logPath) - before;
    // A few lines of each kind, each under 200 bytes.
    EXPECT_LT(during, 4u * LineRateLimit::LINES_PER_SECOND * 200u);
    EXPECT_LE(consoleLines.size(), static_cast<size_t>(LineRateLimit::LINES_PER_SECOND));

    // A second later the numbers held back are written, once.
    advance(1.5);
    host.receiveAll();
    client.receiveAll();
    host.receiveAll();
    const std::string log = readFileBytes(logPath);
    // Everything past the per-second allowance is suppressed. If the allowance were 10, this would
    // give 2990, and 5990 for each of the two lines below.
    const int disconnects = perKind - LineRateLimit::LINES_PER_SECOND;
    // Each CONNECT writes two lines (the attempt and the refusal).
    const int connects = 2 * perKind - LineRateLimit::LINES_PER_SECOND;
    // ACCEPT and REFUSE share one limit, so both kinds count together.
    const int answers = 2 * perKind - LineRateLimit::LINES_PER_SECOND;
    for (const std::string& expected :
         {std::to_string(disconnects) + " more DISCONNECT lines suppressed.",
          std::to_string(connects) + " more CONNECT lines suppressed.",
          std::to_string(answers) + " more ACCEPT and REFUSE lines suppressed."}) {
        SCOPED_TRACE(expected);
        const size_t at = log.find(expected);
        ASSERT_NE(at, std::string::npos);
        // A second occurrence would mean the held-back count was written more than once.
        EXPECT_EQ(log.find(expected, at + 1), std::string::npos);
    }
    // After the counts are written, the log has grown by less than 1000 bytes beyond what it grew
    // during the flood.
    EXPECT_LT(std::filesystem::file_size(logPath) - before, during + 1000u);
    // The logger is deleted and the pointer cleared, so later tests do not use a freed logger.
    delete engine.pLogger;
    engine.pLogger = nullptr;
}
