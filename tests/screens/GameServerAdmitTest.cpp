// A game on one machine decides who joins in the engine's own handling of a
// connection request: every request from an endpoint it did not make is
// refused, whatever it carries, before anything of it is read; its own
// endpoints are admitted, and a network game admits anyone.
#include "engine/core/Packet.h"
#include "engine/net/NetHost.h"
#include "game/screens/net/GameServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

Packet* datagramFrom(const NetAddress& source, const std::function<void(Packet&)>& body)
{
    auto* p = new Packet(Packet::NETWORK, 128);
    uint32_t marker = NetHost::SPECIAL_MARKER;
    p->doInt32(marker);
    body(*p);
    p->rewindToRead();
    p->peerAddress = source;
    return p;
}

void connectBody(Packet& p, const std::wstring& product, const std::wstring& name)
{
    int32_t type = NetHost::CONNECT;
    p.doInt32(type);
    std::wstring prod = product;
    double version = 4.17;
    std::wstring player = name;
    p.doUString(prod, NetHost::MAX_PRODUCT_NAME);
    p.doDoubleAsFloat(version);
    p.doUString(player, NetHost::MAX_PLAYER_NAME);
}

} // namespace

TEST(GameServerAdmitTest, ALocalGameRefusesEveryRequestItDidNotMakeAndAdmitsItsOwn)
{
    const NetAddress own(NetAddress::LOCALHOST, 40001);
    const NetAddress stranger(NetAddress::LOCALHOST, 40002);
    struct Case {
        const char* what;
        std::function<void(Packet&)> body;
        bool bCounted; // a request the local-only rule refused
    };
    const Case cases[] = {
        {"a sound request", [](Packet& p) { connectBody(p, L"PV7Emberfeast", L"Eve"); }, true},
        {"a request of another product", [](Packet& p) { connectBody(p, L"Other", L"Eve"); }, true},
        {"a request cut after its type",
         [](Packet& p) {
             int32_t type = NetHost::CONNECT;
             p.doInt32(type);
         },
         true},
        {"a request with bytes after its end",
         [](Packet& p) {
             connectBody(p, L"PV7Emberfeast", L"Eve");
             uint32_t more = 0xDEADBEEF;
             p.doInt32(more);
         },
         true},
        {"a special datagram of an unknown type",
         [](Packet& p) {
             int32_t type = 9;
             p.doInt32(type);
             connectBody(p, L"PV7Emberfeast", L"Eve");
         },
         false},
        {"a marker alone", [](Packet&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameServer server(0, 4, L"PV7Emberfeast", 4.17, L"host");
        ASSERT_TRUE(server.isLocalOnly());
        server.allowPeer(own);
        std::unique_ptr<Packet> datagram(datagramFrom(stranger, c.body));
        server.serviceInPacket(*datagram);
        EXPECT_EQ(server.countNodes(), 0);
        EXPECT_EQ(server.refusedRequests, c.bCounted ? 1 : 0);
    }
    // Its own endpoint joins; a network game takes the stranger.
    GameServer local(1, 4, L"PV7Emberfeast", 4.17, L"host");
    local.allowPeer(own);
    std::unique_ptr<Packet> request(datagramFrom(own, [](Packet& p) { connectBody(p, L"PV7Emberfeast", L"Me"); }));
    local.serviceInPacket(*request);
    EXPECT_EQ(local.countNodes(), 1);
    EXPECT_EQ(local.refusedRequests, 0);
    GameServer network(2, 4, L"PV7Emberfeast", 4.17, L"host");
    std::unique_ptr<Packet> open(datagramFrom(stranger, [](Packet& p) { connectBody(p, L"PV7Emberfeast", L"Eve"); }));
    network.serviceInPacket(*open);
    EXPECT_EQ(network.countNodes(), 1);
    EXPECT_EQ(network.refusedRequests, 0);
}
