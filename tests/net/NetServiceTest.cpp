// The network service, addresses and UDP connections.
#include "TransportFixture.h"

#include "engine/core/SystemUtils.h"
#include "engine/net/EmulatedDatagram.h"
#include "platform/System.h"

#include <gtest/gtest.h>

namespace {

using NetServiceTest = TransportFixture;

} // namespace

TEST_F(NetServiceTest, TheSettingIsWrittenWhenMissingAndReadWhenThere)
{
    // The fixture's service is built in SetUp over an empty in-memory configuration, so this
    // checks the default: emulation is on and the value is written back as "Yes".
    EXPECT_TRUE(network().bEmulateLocalhost);
    EXPECT_EQ(engine.pConfiguration->getString(L"OvxNetwork", L"bEmulateLocalhost"), L"Yes");
    // The value is changed before `second` is built because the setting is read when a service is
    // constructed; changing it afterwards would not show in `second`.
    engine.pConfiguration->setBool(L"OvxNetwork", L"bEmulateLocalhost", false);
    OvxNetwork second;
    EXPECT_FALSE(second.bEmulateLocalhost);
}

TEST_F(NetServiceTest, ErrorCodesHaveTheirNames)
{
    // Codes without a listed name, including the gaps after named ones and 0, are expected to give
    // an empty name rather than a number or a fallback text.
    const struct {
        int code;
        const wchar_t* name;
    } cases[] = {
        {10004, L"WSAEINTR"},          {10013, L"WSAEACCES"},         {10035, L"WSAEWOULDBLOCK"},
        {10054, L"WSAECONNRESET"},     {10071, L"WSAEREMOTE"},        {10072, L""},
        {10093, L"WSANOTINITIALISED"}, {10112, L"WSAEREFUSED"},       {11001, L"WSAHOST_NOT_FOUND"},
        {11024, L"WSA_QOS_EUNKOWNPSOBJ"}, {11031, L"WSA_QOS_RESERVED_PETYPE"}, {11032, L""},
        {0, L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OvxNetwork::getWSAErrorString(c.code), c.name) << c.code;
}

TEST_F(NetServiceTest, AddressesAreWrittenAndReadAsUsersTypeThem)
{
    EXPECT_EQ(NetAddress(0x7F000001, 5000).toString(), L"127.0.0.1:5000");
    EXPECT_EQ(NetAddress(0xC0A80A02, 0).toString(), L"192.168.10.2:0");
    const struct {
        const wchar_t* text;
        bool bResolved;
        uint32_t ip;
        uint16_t port;
    } cases[] = {
        {L"localhost", true, 0x7F000001, 0},
        {L"localhost:5000", true, 0x7F000001, 5000},
        {L"127.0.0.5:6112", true, 0x7F000005, 6112},
        {L"127.0.0.1:70000", true, 0x7F000001, 70000 & 0xFFFF},
        {L"127.0.0.1:", true, 0x7F000001, 0},
        {L"127.0.0.1:port", true, 0x7F000001, 0},
        {L":5000", false, 0, 0}, // no host: reported, not made local
        {L"", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wideToUtf8(c.text));
        NetAddress a(0x01020304, 99);
        EXPECT_EQ(a.setFromString(c.text), c.bResolved);
        EXPECT_EQ(a.ip, c.ip);
        EXPECT_EQ(a.port, c.port);
    }
}

TEST_F(NetServiceTest, EmulatedEndpointsTakePortsInTurnAndMeetThroughTheQueue)
{
    // With emulation on, the requested port is not used: 0 and 4000 alike get the next emulated
    // port, handed out 1, 2, 3 in the order the connections are built.
    NetConnection a(NetAddress(NetAddress::LOCALHOST, 0));
    NetConnection b(NetAddress(NetAddress::LOCALHOST, 0));
    NetConnection c(NetAddress(NetAddress::LOCALHOST, 4000));
    EXPECT_TRUE(a.bEmulated && b.bEmulated && c.bEmulated);
    EXPECT_EQ(a.address, NetAddress(NetAddress::LOCALHOST, 1));
    EXPECT_EQ(b.address, NetAddress(NetAddress::LOCALHOST, 2));
    EXPECT_EQ(c.address, NetAddress(NetAddress::LOCALHOST, 3));

    Incoming hello({1, 2, 3}, nullptr);
    // Both datagrams go into the service's one shared queue. Each receive takes only what is
    // addressed to its own endpoint, so c gets {9} and not {1,2,3}.
    a.sendRaw(hello, b.address);
    Incoming other({9}, nullptr);
    a.sendRaw(other, c.address);
    EXPECT_EQ(b.receive() != nullptr, true);
    Packet* got = c.receive();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(contentOf(*got), Bytes({9}));
    // The peer address is the sender's emulated address, so a reply can be sent straight back to
    // it.
    EXPECT_EQ(got->peerAddress, a.address);
    // c was sent one datagram, so a second receive finds nothing.
    EXPECT_EQ(c.receive(), nullptr);
}

TEST_F(NetServiceTest, ADatagramWaitsOneSecondForItsEndpoint)
{
    NetConnection a(NetAddress(NetAddress::LOCALHOST, 0));
    NetConnection b(NetAddress(NetAddress::LOCALHOST, 0));
    Incoming p({7}, nullptr);
    a.sendRaw(p, b.address);
    // The wait is measured by the fixture's clock, which only moves when the test calls advance,
    // so the ages are exact.
    advance(1.0);
    a.sendRaw(p, b.address);
    advance(0.5); // the first is 1.5 s old, the second 0.5 s
    // Only the 0.5 s datagram is delivered. The 1.5 s one is past the one-second limit and is
    // dropped, not delivered late.
    ASSERT_NE(b.receive(), nullptr);
    EXPECT_EQ(b.receive(), nullptr);
    // A count of zero shows that the expired datagram was removed from the queue, not just skipped
    // by this receive.
    EXPECT_EQ(network().countQueued(), 0);
}

TEST_F(NetServiceTest, AnEndpointThatGoesAwayTakesItsDatagramsWithIt)
{
    NetConnection a(NetAddress(NetAddress::LOCALHOST, 0));
    NetAddress gone;
    {
        NetConnection b(NetAddress(NetAddress::LOCALHOST, 0));
        // The address is copied before b goes out of scope so the queue can still be asked about
        // it after b is destroyed.
        gone = b.address;
        Incoming p({1}, nullptr);
        a.sendRaw(p, b.address);
        a.sendRaw(p, b.address);
        // This one is for a, which outlives the block. It is the single datagram expected to
        // remain once b's two are gone.
        a.sendRaw(p, a.address);
    }
    Packet into(Packet::NETWORK, 0);
    EXPECT_FALSE(network().dequeueEmulatedPacket(gone, into));
    EXPECT_EQ(network().countQueued(), 1);
}

TEST_F(NetServiceTest, TrafficIsCountedWithItsHeadersOnBothSides)
{
    // The same checks run once through the emulated queue and once through real UDP sockets, so
    // the two paths are expected to count traffic alike.
    for (bool bEmulate : {true, false}) {
        SCOPED_TRACE(bEmulate ? "emulated" : "sockets on 127.0.0.1");
        network().bEmulateLocalhost = bEmulate;
        NetConnection a(NetAddress(NetAddress::LOCALHOST, 0));
        NetConnection b(NetAddress(NetAddress::LOCALHOST, 0));
        ASSERT_TRUE(a.isOpen() && b.isOpen()) << wideToUtf8(a.failure);
        // A non-zero port shows that a concrete port was assigned in place of the requested 0, in
        // both modes.
        EXPECT_NE(b.address.port, 0);
        Incoming p(Bytes(100, 0x5A), nullptr);
        a.sendRaw(p, b.address);
        Packet* got = nullptr;
        // A real socket may not have the datagram ready at once, so receive is polled up to 1000
        // times, 1 ms apart, before the test gives up.
        for (int i = 0; i < 1000 && !got; ++i) {
            got = b.receive();
            if (!got)
                platform::sleepMs(1);
        }
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->peerAddress, a.address);
        const NetStatisticsSample* sent = a.getCurrentStats();
        const NetStatisticsSample* received = b.getCurrentStats();
        EXPECT_EQ(sent->packetsSent, 1);
        // 128 bytes for a 100-byte payload: 28 bytes of header are added, the size of an IPv4 and
        // a UDP header together. The same count is expected on the receiving side and in
        // emulation.
        EXPECT_EQ(sent->bytesSent, 128);
        EXPECT_EQ(sent->payloadBytesSent, 100);
        EXPECT_EQ(received->packetsReceived, 1);
        EXPECT_EQ(received->bytesReceived, 128);
        EXPECT_EQ(received->payloadBytesReceived, 100);
    }
}

TEST_F(NetServiceTest, ASocketThatCannotBindIsReportedNotFatal)
{
    network().bEmulateLocalhost = false;
    NetConnection first(NetAddress(NetAddress::LOCALHOST, 0));
    ASSERT_TRUE(first.isOpen());
    // The second connection asks for the exact address the first already holds, so its bind must
    // fail.
    NetConnection second(first.address);
    EXPECT_FALSE(second.isOpen());
    // The failure text names the Winsock error, and the connection stays closed instead of
    // aborting the test.
    EXPECT_NE(second.failure.find(L"WSAEADDRINUSE"), std::wstring::npos) << wideToUtf8(second.failure);
    Incoming p({1}, nullptr);
    // Sending and receiving on a connection that is not open are both expected to do nothing.
    second.sendRaw(p, first.address); // nothing happens
    EXPECT_EQ(second.receive(), nullptr);
}

TEST_F(NetServiceTest, WindowsRollOnePerCountAndTheHistoryKeepsTenSeconds)
{
    NetConnection c(NetAddress(NetAddress::LOCALHOST, 0));
    NetStatisticsSample* first = c.getCurrentStats();
    // The first window starts at engine time 0, even though the counter clock starts at 1 s.
    EXPECT_DOUBLE_EQ(first->startTime, 0.0);
    ++first->resends;
    // Thirty seconds pass with no call, yet the next call rolls only one window: the new one
    // starts at 1.0, where the first one-second window ended.
    advance(30.0);
    NetStatisticsSample* next = c.getCurrentStats();
    EXPECT_NE(next, first);
    EXPECT_DOUBLE_EQ(next->startTime, 1.0); // where the last one ended, not now
    // The resend counted in the first window is folded into the totals when that window rolls.
    EXPECT_EQ(c.totals.resends, 1);
    for (int i = 0; i < 40; ++i) {
        advance(1.0);
        c.getCurrentStats();
        // At most 11 windows are kept: ten seconds of history plus the current one. The check runs
        // on every step, not only at the end.
        EXPECT_LE(c.countHistory(), 11);
    }
    EXPECT_LE(c.countHistory(), 11);
}

TEST_F(NetServiceTest, LossAndLagEmulationDropAndHoldDatagrams)
{
    NetConnection a(NetAddress(NetAddress::LOCALHOST, 0));
    NetConnection b(NetAddress(NetAddress::LOCALHOST, 0));
    Incoming p({1}, nullptr);
    // The drop happens on b, the receiving side, and is counted as a lost packet in b's current
    // window.
    b.lossProbability = 1.0;
    a.sendRaw(p, b.address);
    EXPECT_EQ(b.receive(), nullptr);
    EXPECT_EQ(b.getCurrentStats()->packetsLost, 1);

    b.lossProbability = 0.0;
    // A 0.2 s lag holds the datagram: it is not there at 0.1 s and is there at 0.25 s.
    b.lagBase = 0.2;
    a.sendRaw(p, b.address);
    EXPECT_EQ(b.receive(), nullptr);
    EXPECT_EQ(b.countSimulated(), 1);
    advance(0.1);
    EXPECT_EQ(b.receive(), nullptr);
    advance(0.15);
    Packet* held = b.receive();
    ASSERT_NE(held, nullptr);
    // The held packet is its own allocation, not the connection's receive buffer, so the test
    // frees it itself.
    EXPECT_FALSE(b.isReceiveBuffer(held));
    EXPECT_EQ(contentOf(*held), Bytes({1}));
    delete held;
}

TEST_F(NetServiceTest, AGraphOfACounterThatStayedZeroIsFlatAtTheBottom)
{
    NetConnection c(NetAddress(NetAddress::LOCALHOST, 0));
    c.getCurrentStats();
    // With a single window there is nothing to draw yet, so the graph has no points.
    EXPECT_TRUE(c.getStatsGraph(&NetStatisticsSample::resends, 0, 50, 98, 2, L"resends").points.empty());
    for (int i = 0; i < 3; ++i) {
        // 1.01 s crosses a window boundary each time, so each call rolls a new window before 100,
        // 200 and 300 are added to it.
        advance(1.01);
        c.getCurrentStats()->bytesSent += 100 * (i + 1);
    }
    NetStatsView::Graph flat = c.getStatsGraph(&NetStatisticsSample::resends, 0, 50, 98, 2, L"resends");
    ASSERT_EQ(flat.points.size(), 4u);
    for (const auto& [x, y] : flat.points)
        EXPECT_EQ(y, 2.0f);
    EXPECT_EQ(flat.points.back().first, 98.0f);
    // The maximum is taken over all windows, including the current one that holds 300.
    EXPECT_EQ(flat.maxValue, 0);
    NetStatsView::Graph bytes = c.getStatsGraph(&NetStatisticsSample::bytesSent, 0, 50, 98, 2, L"bytes out");
    EXPECT_EQ(bytes.maxValue, 300);
    EXPECT_EQ(bytes.lastValue, 200);
    EXPECT_FLOAT_EQ(bytes.points.back().second, 2.0f + 48.0f / 1.25f);
}

TEST_F(NetServiceTest, TotalsPassTwoGibibytesWithoutWrapping)
{
    NetStatisticsSample window;
    window.bytesSent = 1500000000;
    window.bytesReceived = 2000000000;
    window.commandCounts[3] = 2000000000;
    NetStatisticsSample totals;
    // Each window holds values near the 32-bit limit. Adding them twice gives 3000000000 and
    // 4000000000, both past 2147483647, so the totals must be wider than 32 bits.
    totals.add(window);
    totals.add(window);
    EXPECT_EQ(totals.bytesSent, 3000000000LL);
    EXPECT_EQ(totals.bytesReceived, 4000000000LL);
    EXPECT_EQ(totals.commandCounts[3], 4000000000LL);
    // The display writes them whole.
    WorldServer server;
    attachConnection(server);
    // The totals are fed into a server's connection so the stats view has large numbers to print.
    server.connection->totals.add(totals);
    const NetStatsView view = server.buildStatsView(0, 0, 0);
    bool bFound = false;
    for (const auto& line : view.lines)
        bFound = bFound || line.text.find(L"4000000000 3000000000") != std::wstring::npos;
    EXPECT_TRUE(bFound);
}
