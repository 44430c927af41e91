// Internet games: the master-server datagrams byte for byte, the reply
// reader on sound and broken replies, and the net manager against a fake
// master server on real loopback sockets: registration and its retries,
// the heartbeats and their interval, a match as host and as guest, "Start
// anyway", the in-game matches and the leave on reset.
#include "NetManagerFixture.h"

#include "engine/core/Packet.h"
#include "engine/net/NetHost.h"
#include "game/app/menu/MenuItemButton.h"
#include "game/app/menu/WorldMap.h"
#include "game/screens/net/GameClient.h"
#include "game/screens/net/GameServer.h"
#include "game/screens/net/MasterServerProtocol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using State = ContextNetManager::State;
using Bytes = std::vector<uint8_t>;
using Protocol = MasterServerProtocol;

Bytes bytesOf(Packet& p)
{
    // Only the written content is copied, contentLength bytes from the start, so two packets can
    // be compared as vectors.
    return Bytes(p.data(), p.data() + p.contentLength());
}

// A string as Packet::doUString writes it: its length, then the scrambled bytes.
Bytes textBytes(const std::string& s)
{
    // An empty string gives just the zero length byte. Every other character is XORed with
    // Packet::STRING_SCRAMBLE.
    Bytes b{static_cast<uint8_t>(s.size())};
    for (char c : s)
        b.push_back(static_cast<uint8_t>(static_cast<uint8_t>(c) ^ Packet::STRING_SCRAMBLE));
    return b;
}

// `a` is taken by value and `b` is appended to it, so expected datagrams can be built as a chain
// of pieces with +.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The float's four bytes in host order. They are compared with what writeHeartbeat puts in the
// version field, which this test reads back with doRawFloat.
Bytes floatBytes(float f)
{
    Bytes b(4);
    std::memcpy(b.data(), &f, 4);
    return b;
}

// ---- the datagrams ---------------------------------------------------------

struct HeartbeatCase {
    const char* name;
    Protocol::Heartbeat h;
    // These two values are bytes 9 and 10 of the datagram. Bytes 0-3 are the marker, byte 4 is the
    // type and bytes 5-8 are the request id.
    uint8_t bits;
    uint8_t language;
    Bytes tail; // location on: search range, player count, max players, keyword
};

// Builds the common heartbeat and then lets the case change it. For example, the hosting case
// clears the reply request, sets hosting and sets 3 players.
Protocol::Heartbeat heartbeat(void (*change)(Protocol::Heartbeat&))
{
    Protocol::Heartbeat h;
    h.requestId = 0x11223344u;
    h.bReplyRequested = true;
    h.product = L"PV7Emberfeast";
    h.version = 4.17;
    change(h);
    return h;
}

TEST(MasterServerProtocolTest, HeartbeatsLeaveAndProbeAreTheListedBytes)
{
    // Reply-requested alone gives bits 0x02, hosting alone gives 0x01, and all four flags give
    // 0x0F. In the tail the second byte is the player count, so 3 players gives {2, 3, 4}, and the
    // third byte is max players, so 2 gives {.., 0, 2}. A keyword of 20 characters is written as
    // its first 15.
    const HeartbeatCase cases[] = {
        {"registration", heartbeat([](Protocol::Heartbeat&) {}), 0x02, 0, Bytes{2, 0, 4} + textBytes("")},
        {"hosting with 3 players", heartbeat([](Protocol::Heartbeat& h) {
             h.bReplyRequested = false;
             h.bHosting = true;
             h.playerCount = 3;
         }),
         0x01, 0, Bytes{2, 3, 4} + textBytes("")},
        {"all four bits", heartbeat([](Protocol::Heartbeat& h) {
             h.bHosting = h.bDoNotMatch = h.bFriendsGame = true;
             h.language = 5;
         }),
         0x0F, 5, Bytes{2, 0, 4} + textBytes("")},
        {"language -1 goes as 0", heartbeat([](Protocol::Heartbeat& h) { h.language = -1; }), 0x02, 0,
         Bytes{2, 0, 4} + textBytes("")},
        {"keyword cut to 15", heartbeat([](Protocol::Heartbeat& h) {
             h.keyword = L"abcdefghijklmnopqrst";
             h.searchRange = -1;
             h.maxPlayers = 2;
         }),
         0x02, 0, Bytes{0x41, 0, 2} + textBytes("abcdefghijklmno")},
    };
    for (const HeartbeatCase& c : cases) {
        SCOPED_TRACE(c.name);
        Packet p(Packet::NETWORK);
        Protocol::writeHeartbeat(p, c.h);
        // The request id 0x11223344 is written little-endian, as 44 33 22 11.
        const Bytes expected = Bytes{0xFB, 0xFC, 0xFD, 0xFE, 0x01, 0x44, 0x33, 0x22, 0x11, c.bits, c.language} +
                               textBytes("PV7Emberfeast") + floatBytes(4.17f) +
                               Bytes{0, 0, 0, 0, 0x00, 0xBC} // (0, 0, -1) as 16-bit floats
                               + c.tail;
        EXPECT_EQ(bytesOf(p), expected);
    }
    Packet leave(Packet::NETWORK);
    Protocol::writeLeave(leave);
    // The leave is the marker and the type byte 4. The probe below is the marker alone, with no
    // type.
    EXPECT_EQ(bytesOf(leave), (Bytes{0xFB, 0xFC, 0xFD, 0xFE, 0x04}));
    Packet probe(Packet::NETWORK);
    Protocol::writeProbe(probe);
    EXPECT_EQ(bytesOf(probe), (Bytes{0xFB, 0xFC, 0xFD, 0xFE}));
}

// The address as Packet::doSockAddr has it: the address as a raw 32-bit
// value, then the port, both little-endian.
Bytes matchBytes(bool bHost, uint32_t ip, uint16_t port)
{
    // The port is little-endian, so 4000 gives A0 0F. After it come the two location bytes and
    // four zero bytes.
    return Bytes{3, static_cast<uint8_t>(bHost ? 1 : 0), static_cast<uint8_t>(ip), static_cast<uint8_t>(ip >> 8),
                 static_cast<uint8_t>(ip >> 16), static_cast<uint8_t>(ip >> 24), static_cast<uint8_t>(port),
                 static_cast<uint8_t>(port >> 8), 0x00, 0x3C, 0, 0, 0, 0};
}

Bytes registeredBytes(float interval)
{
    // A registered reply is type 2 followed by the interval's raw float.
    return Bytes{2} + floatBytes(interval);
}

Bytes errorBytes(const std::string& text)
{
    // An error reply is type 0 followed by the scrambled text.
    return Bytes{0} + textBytes(text);
}

struct ReplyCase {
    const char* name;
    Bytes bytes;
    // bLocation tells readReply whether a match carries a location after its address. `type` is
    // checked only for cases that are valid.
    bool bLocation;
    bool bValid;
    int type;
};

TEST(MasterServerProtocolTest, RepliesAreReadOnlyWhenEveryListedFieldIsSound)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Bytes left over after a sound reply are allowed. A match is refused on address 0, port 0,
    // the broadcast address or a multicast group, with or without a location. The same eight match
    // bytes are refused when a location is expected and accepted when it is not. {3, 0} is
    // accepted only in the mode without a location.
    const ReplyCase cases[] = {
        {"error", errorBytes("%s%n"), true, true, 0},
        {"registered", registeredBytes(30.0f), true, true, 2},
        {"registered with bytes after it", registeredBytes(30.0f) + Bytes{9, 9}, true, true, 2},
        {"NaN interval", registeredBytes(nan), true, false, 2},
        {"infinite interval", registeredBytes(std::numeric_limits<float>::infinity()), true, false, 2},
        {"truncated interval", Bytes{2, 0, 0}, true, false, 2},
        {"match", matchBytes(true, NetAddress::LOCALHOST, 4000), true, true, 3},
        {"match cut before the location", Bytes{3, 1, 1, 0, 0, 127, 0xA0, 0x0F}, true, false, 3},
        {"in-game match without location", Bytes{3, 1, 1, 0, 0, 127, 0xA0, 0x0F}, false, true, 3},
        {"in-game duplicate", Bytes{3, 0}, false, true, 3},
        {"match on 0.0.0.0", matchBytes(true, 0, 4000), true, false, 3},
        {"match on port 0", matchBytes(false, NetAddress::LOCALHOST, 0), true, false, 3},
        {"match on the broadcast address", matchBytes(true, 0xFFFFFFFFu, 4000), true, false, 3},
        {"match on a multicast group", matchBytes(false, 0xE0000001u, 4000), true, false, 3},
        {"in-game match on the broadcast address", matchBytes(true, 0xFFFFFFFFu, 4000), false, false, 3},
        {"heartbeat type", Bytes{1, 0, 0}, true, false, 1},
        {"unknown type", Bytes{0x3F}, true, false, 63},
        {"empty", Bytes{}, true, false, 0},
        {"overlong varint", Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, true, false, 0},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Packet p(Packet::NETWORK);
        p.setContent(c.bytes.data(), static_cast<int>(c.bytes.size()));
        const Protocol::Reply r = Protocol::readReply(p, c.bLocation);
        // When a case fails, `problem` is printed, so the message says which field readReply
        // rejected.
        EXPECT_EQ(r.bValid, c.bValid) << std::string(r.problem.begin(), r.problem.end());
        if (c.bValid) {
            EXPECT_EQ(r.type, c.type);
        }
    }
    Packet p(Packet::NETWORK);
    // A negative interval is read and then raised to 1.0 s.
    const Bytes zero = registeredBytes(-5.0f);
    p.setContent(zero.data(), static_cast<int>(zero.size()));
    EXPECT_EQ(Protocol::readReply(p).interval, 1.0) << "an interval below 1 s would flood the master server";
    Packet e(Packet::NETWORK);
    const Bytes control = errorBytes("a\nb\x7f");
    e.setContent(control.data(), static_cast<int>(control.size()));
    // Each control character in the error text becomes a space, so newline and 0x7f turn
    // "a\nb\x7f" into "a b ".
    EXPECT_EQ(Protocol::readReply(e).errorText, L"a b ");
}

// ---- the net manager against a fake master server ---------------------------

struct Datagram {
    Bytes bytes;
    // The sender is kept so a test could tell where a datagram came from.
    NetAddress from;
};

struct InternetGameTest : NetManagerFixture {
    // A loopback socket on a free port. Its address goes into the configuration as the master
    // server, so the manager's datagrams arrive here and the tests send the replies from it.
    std::unique_ptr<NetConnection> master;

    void SetUp() override
    {
        NetManagerFixture::SetUp();
        // With emulation off, the datagrams pass through the real sockets.
        network->bEmulateLocalhost = false;
        master = std::make_unique<NetConnection>(NetAddress(NetAddress::LOCALHOST, 0));
        ASSERT_TRUE(master->isOpen());
        setMasterServer(master->address);
    }
    void TearDown() override
    {
        master.reset();
        NetManagerFixture::TearDown();
    }

    void setMasterServer(const NetAddress& a)
    {
        // Stored as 2, 0, then the port and the address, both high byte first. Port 4000, for
        // example, goes as 0F A0.
        const uint8_t stored[8] = {2, 0, static_cast<uint8_t>(a.port >> 8), static_cast<uint8_t>(a.port),
                                   static_cast<uint8_t>(a.ip >> 24), static_cast<uint8_t>(a.ip >> 16),
                                   static_cast<uint8_t>(a.ip >> 8), static_cast<uint8_t>(a.ip)};
        // The whole field is zeroed first, so nothing left over from an earlier address sits after
        // the eight bytes.
        std::memset(app->config.masterServer, 0, sizeof app->config.masterServer);
        std::memcpy(app->config.masterServer, stored, sizeof stored);
    }
    // No frame is run here. Even so, the tests find the manager REGISTERING with one heartbeat
    // already at the master socket, so the first heartbeat leaves during the push.
    ContextNetManager* pushInternet(bool bDoNotMatch = false)
    {
        auto* m = new ContextNetManager(*app, ContextNetManager::GAME_INTERNET, false, bDoNotMatch);
        app->contextManager->pushContext(m);
        return m;
    }
    static std::vector<Datagram> drain(NetConnection& c)
    {
        std::vector<Datagram> out;
        // Reads until the socket has nothing waiting. A packet that is the connection's own
        // receive buffer is reused, so only the other packets are deleted.
        while (Packet* p = c.receive()) {
            out.push_back({Bytes(p->data(), p->data() + p->dataSize), p->peerAddress});
            if (!c.isReceiveBuffer(p))
                delete p;
        }
        return out;
    }
    // The heartbeats among them.
    static std::vector<Datagram> heartbeats(const std::vector<Datagram>& all)
    {
        std::vector<Datagram> out;
        for (const Datagram& d : all)
            if (d.bytes.size() > 10 && d.bytes[4] == Protocol::HEARTBEAT)
                out.push_back(d);
        return out;
    }
    // The manager's socket as the master server sees it.
    NetAddress managerAddress(ContextNetManager* m) const
    {
        // The replies go to loopback at the manager's port, whatever address its socket reports.
        return NetAddress(NetAddress::LOCALHOST, m->connection->address.port);
    }
    static void send(NetConnection& from, const NetAddress& to, const Bytes& bytes)
    {
        Packet p(Packet::NETWORK);
        // The bytes are copied because doBytes takes a writable pointer. An empty vector writes
        // nothing and sends a datagram with no content.
        Bytes copy = bytes;
        if (!copy.empty())
            p.doBytes(copy.data(), static_cast<int>(copy.size()));
        from.sendRaw(p, to);
    }
    // Registered with the interval; the manager then waits for a match.
    ContextNetManager* registered(float interval = 600.0f)
    {
        // One frame after the reply moves the manager to WAITING_FOR_MATCH. The default interval
        // of 600 s keeps heartbeats out of the tests that follow.
        ContextNetManager* m = pushInternet();
        EXPECT_EQ(m->state, State::REGISTERING);
        EXPECT_EQ(heartbeats(drain(*master)).size(), 1u);
        send(*master, managerAddress(m), registeredBytes(interval));
        run(*app);
        EXPECT_EQ(m->state, State::WAITING_FOR_MATCH);
        return m;
    }
    // Frames of `step` seconds for `seconds`.
    void runFor(double seconds, double step = 0.02)
    {
        // The count is rounded, not truncated: 2.9 / 0.02 may come out as 144.999, which lround
        // turns into 145 frames rather than 144.
        const int n = static_cast<int>(std::lround(seconds / step));
        for (int i = 0; i < n; ++i)
            run(*app, step);
    }
};

TEST_F(InternetGameTest, WithoutAnAnswerThreeAttemptsRunOutToTheWizardAdviceAt9Seconds)
{
    ContextNetManager* m = pushInternet();
    EXPECT_EQ(m->state, State::REGISTERING);
    EXPECT_EQ(shownLog(), std::vector<std::wstring>{L"Registering..."});
    std::vector<std::wstring> expected{L"Registering..."};
    // Every attempt waits 3 s. At 2.9 s no new line has appeared, and 0.1 s later one "No
    // response." line is added, so the three attempts run out at 9 s.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        const auto sent = heartbeats(drain(*master));
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].bytes[9], 0x02) << "reply requested, not hosting";
        runFor(2.9);
        EXPECT_EQ(shownLog(), expected) << "no attempt before 3 s";
        runFor(0.1);
        expected.push_back(L"Attempt " + std::to_wstring(attempt) + L": No response.");
        if (attempt < 3) {
            EXPECT_EQ(shownLog(), expected);
        }
    }
    expected.push_back(L"Try running the network wizard again.");
    expected.push_back(L"Stop.");
    EXPECT_EQ(shownLog(), expected);
    // After the third failure the connection is gone and "Try again" is shown. The only datagram
    // still reaching the master socket is the leave.
    EXPECT_EQ(m->state, State::STOPPED);
    EXPECT_EQ(m->connection, nullptr);
    EXPECT_FALSE(m->tryAgainItem->bHidden);
    const auto last = drain(*master);
    ASSERT_EQ(last.size(), 1u) << "only the leave of the reset";
    EXPECT_EQ(last[0].bytes, (Bytes{0xFB, 0xFC, 0xFD, 0xFE, 0x04}));
}

TEST_F(InternetGameTest, AnErrorReplyIsShownLiterallyAndStops)
{
    ContextNetManager* m = pushInternet();
    drain(*master);
    send(*master, managerAddress(m), errorBytes("%s%n"));
    run(*app);
    EXPECT_EQ(m->state, State::STOPPED);
    const auto shown = shownLog();
    ASSERT_GE(shown.size(), 2u);
    // The text keeps its % signs as they are. It is second to last because one more line follows
    // it.
    EXPECT_EQ(shown[shown.size() - 2], L"Received error: %s%n");
}

TEST_F(InternetGameTest, TheRegistrationIntervalSpacesTheHeartbeatsAtLeastOneSecondApart)
{
    struct Case {
        float interval;
        double expected; // seconds from the reply to the next heartbeat
    };
    for (Case c : {Case{30.0f, 30.0}, Case{0.0f, 1.0}}) {
        SCOPED_TRACE(c.interval);
        ContextNetManager* m = registered(c.interval);
        // A zero interval is raised to 1 s. The 0.021 tolerance allows for one frame of 0.02 s.
        EXPECT_EQ(m->heartbeatInterval, c.expected);
        EXPECT_NEAR(m->nextHeartbeatTime - OvxNetwork::now(), c.expected, 0.021);
        // No heartbeat arrives 0.1 s before the interval ends, and exactly one arrives within 0.1
        // s after it.
        runFor(c.expected - 0.1);
        EXPECT_TRUE(heartbeats(drain(*master)).empty());
        runFor(0.2);
        const auto sent = heartbeats(drain(*master));
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].bytes[9], 0x00) << "no reply asked, not hosting";
        // Finishing the manager sends its leave. That leave is drained here so the next round
        // starts with an empty queue at the master socket.
        m->bFinished = 1;
        run(*app);
        run(*app);
        drain(*master);
    }
}

TEST_F(InternetGameTest, DatagramsThatAreNoSoundReplyChangeNothing)
{
    ContextNetManager* m = pushInternet();
    drain(*master);
    NetConnection otherPort(NetAddress(NetAddress::LOCALHOST, 0));
    // If this second address cannot be opened, its send is skipped. The replies from both sockets
    // are ignored because they come from a sender other than the master.
    NetConnection otherAddress(NetAddress(0x7F000002u, 0));
    const NetAddress to = managerAddress(m);
    send(otherPort, to, registeredBytes(30.0f));
    if (otherAddress.isOpen())
        send(otherAddress, to, registeredBytes(30.0f));
    // A truncated interval, a NaN interval, an empty datagram, a match on the broadcast address
    // and 70000 bytes all leave the manager as it was.
    for (const Bytes& b : {Bytes{2, 0, 0}, registeredBytes(std::numeric_limits<float>::quiet_NaN()), Bytes{},
                           matchBytes(true, 0xFFFFFFFFu, 4000), Bytes(70000, 0x02)})
        send(*master, to, b);
    runFor(0.5);
    EXPECT_EQ(m->state, State::REGISTERING);
    EXPECT_EQ(m->heartbeatInterval, 600.0);
    EXPECT_EQ(shownLog(), std::vector<std::wstring>{L"Registering..."});
    EXPECT_TRUE(logged(L"Master-server datagram ignored"));

    // Waiting for a match, a refused address is no match either.
    send(*master, to, registeredBytes(30.0f));
    run(*app);
    ASSERT_EQ(m->state, State::WAITING_FOR_MATCH);
    // Address 0, the broadcast address and an address in the multicast range are each refused as a
    // match. The match from another port is ignored as well.
    for (uint32_t ip : {0u, 0xFFFFFFFFu, 0xEF000001u})
        send(*master, to, matchBytes(true, ip, 4000));
    send(otherPort, to, matchBytes(true, NetAddress::LOCALHOST, 4000));
    runFor(0.2);
    EXPECT_EQ(m->state, State::WAITING_FOR_MATCH);
    EXPECT_EQ(m->server, nullptr);
    EXPECT_EQ(m->worldMap, nullptr);
}

TEST_F(InternetGameTest, DoNotMatchHostsRightAfterRegistration)
{
    ContextNetManager* m = pushInternet(true);
    drain(*master);
    // No further heartbeat has arrived since the first drain.
    EXPECT_EQ(heartbeats(drain(*master)).size(), 0u);
    send(*master, managerAddress(m), registeredBytes(600.0f));
    run(*app);
    EXPECT_TRUE(m->bHost);
    ASSERT_NE(m->server, nullptr);
    // The server does not open a socket of its own; it uses the manager's socket.
    EXPECT_EQ(m->server->connection, m->connection) << "the net manager's socket, lent";
    ASSERT_TRUE(reaches(State::PLAYING, 300));
}

TEST_F(InternetGameTest, NoMatchIn10SecondsOffersStartAnywayAndTheHeartbeatsGoOn)
{
    // With a 2 s interval, five heartbeats fall within the 10 s wait, and at least four of them
    // are checked.
    ContextNetManager* m = registered(2.0f);
    runFor(9.9);
    EXPECT_TRUE(m->startAnywayItem->bHidden);
    runFor(0.2);
    const auto shown = shownLog();
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ((std::vector<std::wstring>(shown.end() - 3, shown.end())),
              (std::vector<std::wstring>{L"No suitable games found.", L"You can either wait here for another player,",
                                         L"or start playing anyway and be joined later."}));
    EXPECT_FALSE(m->startAnywayItem->bHidden);
    EXPECT_FALSE(m->startAnywayItem->bDisabled);
    EXPECT_EQ(m->state, State::WAITING_FOR_MATCH);
    EXPECT_GE(heartbeats(drain(*master)).size(), 4u) << "every 2 s while waiting";
    runFor(4.0);
    EXPECT_GE(heartbeats(drain(*master)).size(), 1u);

    app->config.maxPlayers = 3;
    // Start anyway sizes the server from config.maxPlayers, so setting 3 gives maxNodes 3.
    clickAt(0, -200); // Start anyway
    EXPECT_TRUE(m->bHost);
    ASSERT_NE(m->server, nullptr);
    EXPECT_EQ(m->server->maxNodes, 3);
    ASSERT_TRUE(reaches(State::PLAYING, 300));
}

// The peer a match names is an endpoint that records what arrives.
TEST_F(InternetGameTest, AMatchAsHostProbesPinsServesAndKeepsInvitingUntilFull)
{
    ContextNetManager* m = registered(600.0f);
    NetConnection peer(NetAddress(NetAddress::LOCALHOST, 0));
    Bytes match = matchBytes(true, NetAddress::LOCALHOST, peer.address.port);
    // Zeroing the two location bytes gives a location with no direction, and the world map is then
    // shown at y = -140.
    match[8] = 0x00;
    match[9] = 0x00; // location (0, 0, 0): no direction
    send(*master, managerAddress(m), match);
    run(*app);
    EXPECT_EQ(m->state, State::WAITING_FOR_REMOTE);
    EXPECT_TRUE(logged(L"Sent probe to 127.0.0.1:" + std::to_wstring(peer.address.port) + L"."));
    const auto shown = shownLog();
    EXPECT_NE(std::find(shown.begin(), shown.end(),
                        L"Matched with: 127.0.0.1:" + std::to_wstring(peer.address.port)),
              shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), L"Game will be hosted on this computer."), shown.end());
    ASSERT_NE(m->worldMap, nullptr);
    EXPECT_EQ(m->worldMap->position.y, -140.0f);
    const auto probes = drain(peer);
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0].bytes, (Bytes{0xFB, 0xFC, 0xFD, 0xFE}));
    ASSERT_NE(m->server, nullptr);
    EXPECT_EQ(m->server->connection, m->connection);
    EXPECT_EQ(m->server->maxNodes, 4);

    // The other player joins: 5, 6, 7.
    auto remote = stranger(m->connection->address.port);
    ASSERT_TRUE(runUntil([&] {
        remote->tick(0, 0);
        return m->state == State::PLAYING;
    }, 300));
    EXPECT_EQ(m->server->countNodes(), 2);
    drain(*master);
    // Heartbeats while the server has room, carrying the player count.
    for (int i = 0; i < 80; ++i) {
        remote->tick(0, 0);
        run(*app);
    }
    auto sent = heartbeats(drain(*master));
    ASSERT_FALSE(sent.empty()) << "a join moves the next heartbeat 1 s on";
    EXPECT_EQ(sent.back().bytes[9], 0x01) << "hosting";
    Packet read(Packet::NETWORK);
    read.setContent(sent.back().bytes.data(), static_cast<int>(sent.back().bytes.size()));
    uint32_t marker = 0, id = 0;
    int type = 0, range = 0, players = 0;
    uint8_t bits = 0, language = 0;
    std::wstring product;
    float version = 0, lx = 0, ly = 0, lz = 0;
    read.doInt32(marker);
    read.doInt(type);
    read.doInt32(id);
    read.doBits(bits, 3);
    read.doBytes(&language, 1);
    read.doUString(product, 32);
    read.doRawFloat(version);
    read.doFloat(lx);
    read.doFloat(ly);
    read.doFloat(lz);
    read.doInt(range);
    read.doInt(players);
    EXPECT_FALSE(read.bError);
    EXPECT_EQ(id, m->requestId);
    EXPECT_EQ(players, 2);

    // In play: a match naming the other as host is a duplicate; one naming
    // this machine probes and holds the next heartbeat 5 s off.
    // (The server reads its socket every 50 ms.)
    NetConnection another(NetAddress(NetAddress::LOCALHOST, 0));
    // {3, 0} names the other machine as host with nothing after it, which is logged as a duplicate
    // and sends no probe.
    send(*master, managerAddress(m), Bytes{3, 0});
    runFor(0.1);
    EXPECT_TRUE(logged(L"Duplicate packet?"));
    EXPECT_TRUE(drain(another).empty());
    send(*master, managerAddress(m), matchBytes(true, NetAddress::LOCALHOST, another.address.port));
    runFor(0.1);
    EXPECT_EQ(drain(another).size(), 1u);
    // The probe was sent at some 50 ms read within the 0.1 s run, so 4.9 to 5.0 s are left until
    // the next heartbeat.
    EXPECT_NEAR(m->nextHeartbeatTime - OvxNetwork::now(), 4.95, 0.051);
    EXPECT_TRUE(logged(L"Got in-game packet (t="));
    EXPECT_EQ(m->state, State::PLAYING) << "the master's datagrams never reach the game's protocol";

    // The other player leaves: a heartbeat within 1 s.
    drain(*master);
    remote.reset();
    // When the node count drops back to 1 the server has room again, and a heartbeat follows
    // within 1.1 s.
    ASSERT_TRUE(runUntil([&] { return m->server->countNodes() == 1; }, 600));
    runFor(1.1);
    EXPECT_FALSE(heartbeats(drain(*master)).empty());
    EXPECT_TRUE(logged(L"Inviting more players..."));

    // The reset sends the leave before the socket closes.
    m->bFinished = 1;
    run(*app);
    run(*app);
    const auto last = drain(*master);
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.back().bytes, (Bytes{0xFB, 0xFC, 0xFD, 0xFE, 0x04}));
}

TEST_F(InternetGameTest, AFullServerSendsNoHeartbeats)
{
    // With maxPlayers 2, the joining player and the own client fill the server. Even at a 1 s
    // interval, no heartbeat then leaves in 150 frames.
    app->config.maxPlayers = 2;
    ContextNetManager* m = registered(1.0f);
    send(*master, managerAddress(m), matchBytes(true, NetAddress::LOCALHOST, 9));
    run(*app);
    ASSERT_EQ(m->state, State::WAITING_FOR_REMOTE);
    auto remote = stranger(m->connection->address.port);
    ASSERT_TRUE(runUntil([&] {
        remote->tick(0, 0);
        return m->state == State::PLAYING;
    }, 300));
    ASSERT_TRUE(m->server->isFull()) << "the other player and our own client";
    drain(*master);
    for (int i = 0; i < 150; ++i) {
        remote->tick(0, 0);
        run(*app);
    }
    EXPECT_TRUE(heartbeats(drain(*master)).empty());
}

TEST_F(InternetGameTest, AHostWhoseRemoteNeverComesStopsAfter5Seconds)
{
    ContextNetManager* m = registered();
    send(*master, managerAddress(m), matchBytes(true, NetAddress::LOCALHOST, 9));
    run(*app);
    ASSERT_EQ(m->state, State::WAITING_FOR_REMOTE);
    // At 4.9 s the host is still waiting. By 5.1 s it has stopped and dropped both the server and
    // the world map.
    runFor(4.9);
    EXPECT_EQ(m->state, State::WAITING_FOR_REMOTE);
    runFor(0.2);
    EXPECT_EQ(m->state, State::STOPPED);
    EXPECT_EQ(m->server, nullptr);
    EXPECT_EQ(m->worldMap, nullptr);
}

// The peer's own game, serving on its own socket.
class PeerServer : public GameServer {
public:
    // Built with the same product name and version that the heartbeats in these tests carry.
    PeerServer() : GameServer(ContextNetManager::GAME_INTERNET, 4, L"PV7Emberfeast", 4.17, L"peer") {}
};

TEST_F(InternetGameTest, AGuestWaits3SecondsThenJoinsThePeersServerOnTheLentSocket)
{
    ContextNetManager* m = registered();
    std::unique_ptr<PeerServer> peer;
    {
        // The peer's construction and, below, its ticks run inside a NetRole::Scope given nullptr,
        // separate from the manager's own.
        NetRole::Scope scope(nullptr);
        peer = std::make_unique<PeerServer>();
        peer->connection = new NetConnection(NetAddress(NetAddress::LOCALHOST, 0));
        // The peer owns the socket created for it.
        peer->bOwnsConnection = true;
        peer->start();
    }
    const uint16_t peerPort = peer->connection->address.port;
    send(*master, managerAddress(m), matchBytes(false, NetAddress::LOCALHOST, peerPort));
    run(*app);
    EXPECT_EQ(m->state, State::HOSTED_ELSEWHERE);
    EXPECT_FALSE(m->bHost);
    EXPECT_EQ(m->server, nullptr);
    EXPECT_EQ(shownLog().back(), L"Game is hosted remotely.");
    // A guest waits 3 s in HOSTED_ELSEWHERE. It then sends from the manager's own socket to the
    // peer's port.
    runFor(2.9);
    EXPECT_EQ(m->state, State::HOSTED_ELSEWHERE);
    runFor(0.2);
    EXPECT_EQ(m->state, State::WAITING_FOR_LOCAL);
    ASSERT_NE(m->client, nullptr);
    EXPECT_EQ(m->client->connection, m->connection);
    EXPECT_EQ(m->client->serverAddress, NetAddress(NetAddress::LOCALHOST, peerPort));
    ASSERT_TRUE(runUntil([&] {
        NetRole::Scope scope(nullptr);
        peer->tick(0, 0.02);
        return m->state == State::PLAYING;
    }, 300));
    EXPECT_EQ(peer->countNodes(), 1);
    drain(*master);
    runFor(1.0);
    // Once playing as a guest, the manager sends no heartbeat in a whole second.
    EXPECT_TRUE(heartbeats(drain(*master)).empty()) << "only a host sends heartbeats in play";
    m->bFinished = 1;
    run(*app);
    run(*app);
    // The peer is freed only after the manager has finished, so the guest never outlives its
    // server mid-frame.
    peer.reset();
}

TEST_F(InternetGameTest, OnlyAnInternetGameSendsTheLeaveAndWithoutAMasterServerNothingLeaves)
{
    // A local game and a LAN game send nothing to the master socket, whether reset or finished.
    for (int gametype : {ContextNetManager::GAME_LOCAL, ContextNetManager::GAME_LAN}) {
        SCOPED_TRACE(gametype);
        ContextNetManager* m = push(gametype);
        run(*app);
        m->reset();
        m->bFinished = 1;
        run(*app);
        run(*app);
        EXPECT_TRUE(drain(*master).empty());
    }
    // No master server configured: everything is built and dropped, and the
    // attempts run out as without an answer.
    setMasterServer(NetAddress(0, 0));
    ContextNetManager* m = pushInternet();
    runFor(9.1);
    EXPECT_EQ(m->state, State::STOPPED);
    EXPECT_EQ(shownLog()[shownLog().size() - 2], L"Try running the network wizard again.");
    EXPECT_TRUE(drain(*master).empty());
}

} // namespace
