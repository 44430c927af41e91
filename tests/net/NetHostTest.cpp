// Hosts and the datagram protocol: the handshake and its refusals, the
// fragments of a message, delivery through gaps, duplicates and resend
// requests, time-outs, and whom a host listens to.
#include "TransportFixture.h"

#include "engine/core/SystemUtils.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Fixture that builds one server ProbeHost on its own connection in SetUp. Tests add clients
// through addClient. TearDown releases the clients first, then the server, and only then the base
// fixture, which is the reverse of the order they were made in.
struct NetHostTest : TransportFixture {
    std::unique_ptr<ProbeHost> server;
    // Each element is a unique_ptr, so the references that addClient and joinedClient return stay
    // valid as the vector grows.
    std::vector<std::unique_ptr<ProbeHost>> clients;

    void SetUp() override
    {
        TransportFixture::SetUp();
        server = std::make_unique<ProbeHost>(true);
        attachConnection(*server);
    }
    void TearDown() override
    {
        clients.clear();
        server.reset();
        TransportFixture::TearDown();
    }

    // The defaults are a version and product that the tests accept. The refusal tests change one
    // of them at a time.
    ProbeHost& addClient(const std::wstring& name = L"guest", double version = 4.17,
                         const std::wstring& product = L"PV7Emberfeast")
    {
        clients.push_back(std::make_unique<ProbeHost>(false, version, name, product));
        attachConnection(*clients.back());
        return *clients.back();
    }
    NetAddress serverAddress() { return server->connection->address; }

    // The client asks, the server answers, the client hears the answer.
    void handshake(ProbeHost& client)
    {
        client.sendConnect(serverAddress());
        server->receiveAll();
        client.receiveAll();
    }
    ProbeHost& joinedClient(const std::wstring& name = L"guest")
    {
        ProbeHost& c = addClient(name);
        handshake(c);
        // This check is non-fatal, so a failed handshake still returns the client, and the calling
        // test goes on to report its own failures.
        EXPECT_NE(c.firstNode(), nullptr);
        return c;
    }
    // True if any console line holds text anywhere inside it, not only as the whole line.
    bool hasLineContaining(const std::wstring& text)
    {
        return std::any_of(consoleLines.begin(), consoleLines.end(),
                           [&](const std::wstring& l) { return l.find(text) != std::wstring::npos; });
    }
};

} // namespace

TEST_F(NetHostTest, AClientIsAcceptedAndBothSidesKnowEachOther)
{
    ProbeHost& client = addClient(L"Bob");
    handshake(client);
    Node* atServer = server->firstNode();
    Node* atClient = client.firstNode();
    ASSERT_NE(atServer, nullptr);
    ASSERT_NE(atClient, nullptr);
    EXPECT_EQ(atServer->name, L"Bob");
    EXPECT_EQ(atClient->name, L"ServerPlayer");
    EXPECT_EQ(atServer->address, client.connection->address);
    // The UIDs cross over. The node the server made for the client carries the client's own
    // hostUID, and the client's node for the server carries the server's hostUID.
    EXPECT_EQ(client.hostUID, atServer->nodeUID);
    EXPECT_EQ(atClient->nodeUID, server->hostUID);
    EXPECT_EQ(client.serverNode, atClient);
    EXPECT_EQ(server->connected, std::vector<Node*>{atServer});
    EXPECT_EQ(client.connected, std::vector<Node*>{atClient});
    // Only the start of each line is matched, up to the address, so the port that follows is left
    // out.
    EXPECT_TRUE(hasLineContaining(L"S       NetHost::serviceInPacketSpecial |   New Connect attempt from 127.0.0.1:"));
    EXPECT_TRUE(hasLineContaining(L"     C  NetHost::serviceInPacketSpecial |   Connection acccepted by 127.0.0.1:"));
}

TEST_F(NetHostTest, RefusalsAreSentAndNoNodeFollowsThem)
{
    struct Case {
        const char* what;
        double clientVersion;
        const wchar_t* product;
        int serverLimit;
        const wchar_t* refusal; // what the client hears; null: accepted
    };
    // A limit of 0 refuses even the first client. Version 4.159 is refused although its message
    // prints 4.16, so the comparison uses the exact value and only the text is rounded. "PV7Other"
    // is accepted while "OtherGame" is refused, so the product check is not a match of the whole
    // name.
    const Case cases[] = {
        {"server full", 4.17, L"PV7Emberfeast", 0, L"Server is full."},
        {"another product", 4.17, L"OtherGame", 4, L"Incompatible game."},
        {"version 4.15", 4.15, L"PV7Emberfeast", 4, L"You need at least version 4.16 of the game (you have 4.15)."},
        {"version 4.159 prints as 4.16", 4.159, L"PV7Emberfeast", 4,
         L"You need at least version 4.16 of the game (you have 4.16)."},
        {"version 4.16 just below as a float", 4.16, L"PV7Emberfeast", 4, nullptr},
        {"a product that names PV7", 4.17, L"PV7Other", 4, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets the limit and empties the server's node list first. That way clients
        // accepted in earlier cases neither fill the server nor leave a node for firstNode to
        // find.
        server->maxNodes = c.serverLimit;
        server->nodes.deleteAllChildren();
        // Clients from earlier cases stay in clients; only the server's nodes are cleared between
        // cases.
        ProbeHost& client = addClient(L"guest", c.clientVersion, c.product);
        handshake(client);
        if (c.refusal) {
            EXPECT_EQ(server->firstNode(), nullptr);
            EXPECT_EQ(client.firstNode(), nullptr);
            EXPECT_EQ(client.refusals, std::vector<std::wstring>{c.refusal});
        } else {
            EXPECT_NE(server->firstNode(), nullptr);
            EXPECT_NE(client.firstNode(), nullptr);
            EXPECT_TRUE(client.refusals.empty());
        }
    }
}

TEST_F(NetHostTest, AClientRefusesAnOldOrForeignServerAndMakesNoNode)
{
    const struct {
        const char* what;
        double serverVersion;
        const wchar_t* serverProduct;
        const wchar_t* clientHears; // null: nothing
        const wchar_t* serverHears; // null: nothing
    } cases[] = {
        {"old server", 4.15, L"PV7Emberfeast", L"Server must be at least version 4.16 of the game (it's 4.15).",
         nullptr},
        {"foreign server", 4.17, L"Elsewhere", nullptr, L"Incompatible game."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A second server built per case, outside the fixture, with the version and product under
        // test. The true argument gives it the server role.
        ProbeHost other(true, c.serverVersion, L"host", c.serverProduct);
        attachConnection(other);
        // This extra server gets a hostUID drawn by hand before it answers.
        other.hostUID = Node::drawUID();
        ProbeHost& client = addClient();
        client.sendConnect(other.connection->address);
        other.receiveAll();
        client.receiveAll();
        // A second drain on this server picks up any refusal the client sent back after reading
        // the answer. The foreign server hears "Incompatible game.", while the old server hears
        // nothing because the client keeps its refusal to itself.
        other.receiveAll();
        EXPECT_EQ(client.firstNode(), nullptr);
        EXPECT_EQ(client.refusals.size(), c.clientHears ? 1u : 0u);
        // The guard stops a wrong count from also indexing an empty vector.
        if (c.clientHears && !client.refusals.empty()) {
            EXPECT_EQ(client.refusals[0], c.clientHears);
        }
        EXPECT_EQ(other.refusals.size(), c.serverHears ? 1u : 0u);
        if (c.serverHears && !other.refusals.empty()) {
            EXPECT_EQ(other.refusals[0], c.serverHears);
        }
    }
}

TEST_F(NetHostTest, NamesTakenBecomeNumbered)
{
    // An empty name becomes "Anonymous", and each later client with a taken name gets the next
    // suffix, counting from 1.
    const wchar_t* expected[] = {L"Anonymous", L"Anonymous-1", L"Anonymous-2", L"Anonymous-3"};
    for (const wchar_t* name : expected) {
        joinedClient(L"");
        Node* last = static_cast<Node*>(server->nodes.lastChild);
        EXPECT_EQ(last->name, name);
    }
    // Sixteen of one name: the last suffix repeats.
    server->maxNodes = 32;
    // The seventeen joins go "Bob", then "Bob-1" to "Bob-15", which uses sixteen. The seventeenth
    // gets "Bob-15" again, so the last two nodes share a name.
    for (int i = 0; i < 17; ++i)
        joinedClient(L"Bob");
    EXPECT_EQ(static_cast<Node*>(server->nodes.lastChild)->name, L"Bob-15");
    EXPECT_EQ(static_cast<Node*>(server->nodes.lastChild->prev)->name, L"Bob-15");
}

TEST_F(NetHostTest, ARepeatedConnectIsOnlyNoted)
{
    ProbeHost& client = joinedClient();
    client.sendConnect(serverAddress());
    server->receiveAll();
    // The existing node is kept, and no second node is made for the same address.
    EXPECT_EQ(server->nodes.countChildren(), 1);
    EXPECT_TRUE(hasLineContaining(L"already exists"));
    EXPECT_TRUE(takeQueued(network(), client.connection->address).empty());
}

// A server answers a repeated CONNECT from an address that has a node with
// nothing but the "already exists" line, whether or not its ACCEPT arrived
// and however long after it the request comes: no ACCEPT, no datagram of
// the session, no new node.
TEST_F(NetHostTest, ARepeatedConnectAfterALostAcceptGetsOnlyTheAlreadyExistsLine)
{
    // Every wait stays at or below the 5 s of silence that the time-out tests show a node
    // survives, so the node still exists when the second request arrives.
    const double waits[] = {0.0, 0.1, 1.0, 4.9}; // seconds after the lost ACCEPT
    for (double wait : waits) {
        SCOPED_TRACE("asked again after " + std::to_string(wait) + " s");
        // Each wait starts over with fresh hosts. The clients are cleared before the server is
        // replaced, in the same order TearDown uses.
        clients.clear();
        server = std::make_unique<ProbeHost>(true);
        attachConnection(*server);
        ProbeHost& client = addClient(L"Bob");
        client.sendConnect(serverAddress());
        server->receiveAll();
        Node* atServer = server->firstNode();
        ASSERT_NE(atServer, nullptr);
        const uint32_t given = atServer->nodeUID;
        // A message sent after the ACCEPT, so the checks below also show that a lost datagram of
        // the session is not resent because of the repeated CONNECT.
        Incoming hello(Bytes{1, 2, 3}, nullptr);
        server->sendToNode(hello, atServer);
        // The ACCEPT and the message never arrive.
        ASSERT_EQ(takeQueued(network(), client.connection->address).size(), 2u);
        advance(wait);
        // Cleared so the comparison below sees only the lines of the repeated request, in order.
        consoleLines.clear();
        client.sendConnect(serverAddress());
        server->receiveAll();
        const std::wstring from = client.connection->address.toString();
        const std::vector<std::wstring> expected = {
            L"S       NetHost::serviceInPacketSpecial |   New Connect attempt from " + from,
            L"S       NetHost::serviceInPacketSpecial |   " + from + L" already exists",
        };
        EXPECT_EQ(consoleLines, expected);
        EXPECT_TRUE(takeQueued(network(), client.connection->address).empty()) << "nothing is sent again";
        // Zero resends shows that the repeated CONNECT is not taken as a request to send the lost
        // message again.
        EXPECT_EQ(server->connection->getCurrentStats()->resends, 0);
        EXPECT_EQ(server->firstNode(), atServer);
        EXPECT_EQ(server->nodes.countChildren(), 1);
        EXPECT_EQ(atServer->nodeUID, given);
        EXPECT_EQ(server->connected, std::vector<Node*>{atServer});
        EXPECT_TRUE(server->disconnected.empty());
    }
}

// A client that asks every second, as the client role does, and whose
// ACCEPT is lost: the server says nothing until its node for the client
// has been silent for over 5 s and is dropped (without a DISCONNECT), and
// the next request is accepted afresh with a new node.
TEST_F(NetHostTest, ALostAcceptIsNotRepeatedTheNodeTimesOutAndTheNextRequestIsAcceptedAfresh)
{
    ProbeHost& client = addClient(L"Bob");
    client.sendConnect(serverAddress());
    server->receiveAll();
    Node* first = server->firstNode();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(takeQueued(network(), client.connection->address).size(), 1u) << "the ACCEPT, lost";
    // Sixty frames a second, with a CONNECT on every 60th frame, that is at 1 s, 2 s and so on.
    // The loop stops on the first frame that queues anything for the client, or after 8 s.
    const int framesPerSecond = 60;
    int firstAnswerFrame = -1;
    std::vector<Bytes> answer;
    for (int frame = 1; frame <= 8 * framesPerSecond && firstAnswerFrame < 0; ++frame) {
        advance(1.0 / framesPerSecond);
        if (frame % framesPerSecond == 0)
            client.sendConnect(serverAddress());
        server->receiveAll();
        // The queue is taken every frame, so answer holds only what this frame's receiveAll sent.
        answer = takeQueued(network(), client.connection->address);
        if (!answer.empty())
            firstAnswerFrame = frame;
    }
    // Dropped just after 5 s, so the request at 6 s is the one answered.
    EXPECT_EQ(firstAnswerFrame, 6 * framesPerSecond);
    EXPECT_EQ(server->disconnected, std::vector<Node*>{first});
    // The requests at 1 to 5 s each find the old node still present, which gives 5 lines. The
    // request at 6 s finds it dropped.
    EXPECT_EQ(std::count_if(consoleLines.begin(), consoleLines.end(),
                            [](const std::wstring& l) { return l.find(L" already exists") != std::wstring::npos; }),
              5);
    ASSERT_EQ(answer.size(), 1u);
    // The one answer is a special datagram, the new ACCEPT.
    EXPECT_TRUE(viewDatagram(answer[0]).bSpecial);
    ASSERT_EQ(server->connected.size(), 2u);
    Node* fresh = server->firstNode();
    // connected[0] is the dropped node, and connected[1] is the node made for the request at 6 s.
    EXPECT_EQ(server->connected[1], fresh);
    EXPECT_EQ(server->nodes.countChildren(), 1);
    // Delivering the saved answer lets the client complete the handshake against the new node's
    // UID.
    putQueued(network(), answer[0], serverAddress(), client.connection->address);
    client.receiveAll();
    ASSERT_NE(client.firstNode(), nullptr);
    EXPECT_EQ(client.hostUID, fresh->nodeUID);
    EXPECT_EQ(client.firstNode()->nodeUID, server->hostUID);
}

TEST_F(NetHostTest, MessagesAreCutIntoNearlyEqualFragments)
{
    ProbeHost& client = joinedClient();
    const struct {
        int size;
        std::vector<int> chunks;
    } cases[] = {
        {0, {0}}, {1, {1}}, {511, {511}}, {512, {257, 255}}, {1024, {342, 342, 340}}, {1535, {512, 512, 511}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        Bytes bytes(static_cast<size_t>(c.size));
        // The bytes vary with position, so a reassembly in the wrong order would not compare
        // equal.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(i * 7);
        Incoming m(bytes, nullptr);
        server->sendToNode(m, server->firstNode());
        std::vector<Bytes> datagrams = takeQueued(network(), client.connection->address);
        ASSERT_EQ(datagrams.size(), c.chunks.size());
        for (size_t i = 0; i < datagrams.size(); ++i) {
            DatagramView v = viewDatagram(datagrams[i]);
            EXPECT_TRUE(v.bSound);
            EXPECT_EQ(v.uid, server->hostUID);
            EXPECT_EQ(v.length, c.chunks[i]);
            // Every fragment except the last carries bits 0x03, and the last carries 0x02.
            EXPECT_EQ(v.bits, i + 1 < datagrams.size() ? 0x03 : 0x02);
            // Each fragment is put back on the network after inspection, so the client receives
            // the whole message in one receiveAll.
            putQueued(network(), datagrams[i], serverAddress(), client.connection->address);
        }
        client.receiveAll();
        ASSERT_FALSE(client.messages.empty());
        EXPECT_TRUE(client.messages.back() == bytes);
        // The message is credited to the client's node for the server.
        EXPECT_EQ(client.sources.back(), client.firstNode());
    }
}

TEST_F(NetHostTest, GapsAreAskedForAndFilledAndDuplicatesDropped)
{
    ProbeHost& client = joinedClient();
    Node* clientNode = client.firstNode();
    // Four one-byte messages, each a single fragment, so d[i] carries message i + 1.
    for (uint8_t i = 1; i <= 4; ++i) {
        Incoming m(Bytes{i}, nullptr);
        server->sendToNode(m, server->firstNode());
    }
    std::vector<Bytes> d = takeQueued(network(), client.connection->address);
    ASSERT_EQ(d.size(), 4u);
    // 1, 3, 3 again, 4 arrive; 2 is lost.
    for (int i : {0, 2, 2, 3})
        putQueued(network(), d[static_cast<size_t>(i)], serverAddress(), client.connection->address);
    client.receiveAll();
    EXPECT_EQ(client.messages, (std::vector<Bytes>{{1}}));
    // Messages 3 and 4 wait in inQarrived behind the gap. The duplicate 3 adds no third entry.
    EXPECT_EQ(clientNode->inQarrived.countChildren(), 2);

    // The client's next message asks for 2; too soon after sending, the
    // server only counts the request.
    Incoming empty(Bytes{}, nullptr);
    // The empty message is sent only to carry the request to resend sequence 2.
    client.sendToNode(empty, clientNode);
    std::vector<Bytes> toServer = takeQueued(network(), serverAddress());
    ASSERT_EQ(toServer.size(), 1u);
    EXPECT_EQ(viewDatagram(toServer[0]).resend, 2);
    EXPECT_EQ(viewDatagram(toServer[0]).bits, 0x04);
    putQueued(network(), toServer[0], client.connection->address, serverAddress());
    server->receiveAll();
    EXPECT_EQ(server->connection->getCurrentStats()->resendRequests, 1);
    EXPECT_EQ(server->connection->getCurrentStats()->resends, 0);
    EXPECT_TRUE(takeQueued(network(), client.connection->address).empty());

    // Later it sends the stored datagram again, unchanged.
    advance(0.5);
    // The client repeats the request in its next datagram. After the 0.5 s wait, the server now
    // resends.
    client.sendToNode(empty, clientNode);
    server->receiveAll();
    EXPECT_EQ(server->connection->getCurrentStats()->resends, 1);
    std::vector<Bytes> again = takeQueued(network(), client.connection->address);
    ASSERT_EQ(again.size(), 1u);
    // The resent datagram is byte for byte the second one from the original send.
    EXPECT_TRUE(again[0] == d[1]);
    putQueued(network(), again[0], serverAddress(), client.connection->address);
    client.receiveAll();
    // Delivering 2 releases 3 and 4 from inQarrived, so all four messages come out in order.
    EXPECT_EQ(client.messages, (std::vector<Bytes>{{1}, {2}, {3}, {4}}));
    EXPECT_EQ(clientNode->sequenceIn, 4);
    // The acknowledgement purged the server's copies.
    server->sendToNode(empty, server->firstNode());
    client.sendToNode(empty, clientNode);
    server->receiveAll();
    EXPECT_EQ(server->firstNode()->ackIn, 4);
}

TEST_F(NetHostTest, APeerSilentForFiveSecondsIsDroppedWithoutADisconnect)
{
    ProbeHost& client = joinedClient();
    Node* atServer = server->firstNode();
    // At exactly 5 s of silence the node stays. After 0.01 s more, the next receiveAll drops it,
    // so the limit is strictly more than 5 s.
    advance(5.0);
    server->receiveAll();
    EXPECT_NE(server->firstNode(), nullptr);
    advance(0.01);
    server->receiveAll();
    EXPECT_EQ(server->firstNode(), nullptr);
    EXPECT_EQ(server->disconnected, std::vector<Node*>{atServer});
    // No DISCONNECT is queued for the dropped client.
    EXPECT_TRUE(takeQueued(network(), client.connection->address).empty());
}

TEST_F(NetHostTest, ADisconnectCountsOnlyFromThePeersOwnAddressAndPort)
{
    ProbeHost& client = joinedClient();
    const NetAddress real = client.connection->address;
    // A DISCONNECT built by hand: fixed leading bytes followed by the client's hostUID, appended
    // low byte first.
    Bytes notice = {0xFB, 0xFC, 0xFD, 0xFE, 3, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
        notice.push_back(static_cast<uint8_t>(client.hostUID >> (8 * i)));
    // Same IP but a port 100 higher, so the server keeps the node.
    putQueued(network(), notice, NetAddress(real.ip, static_cast<uint16_t>(real.port + 100)), serverAddress());
    server->receiveAll();
    EXPECT_NE(server->firstNode(), nullptr) << "a DISCONNECT from another port";
    putQueued(network(), notice, real, serverAddress());
    server->receiveAll();
    EXPECT_EQ(server->firstNode(), nullptr);
    EXPECT_EQ(server->disconnected.size(), 1u);
}

TEST_F(NetHostTest, AClientTakesAnswersOnlyFromTheServerItAsked)
{
    ProbeHost impostor(true);
    attachConnection(impostor);
    impostor.hostUID = Node::drawUID();
    ProbeHost& client = addClient();
    client.sendConnect(serverAddress());
    // Swallowing the CONNECT at the server keeps the real server from answering before the
    // impostor does.
    takeQueued(network(), serverAddress());
    // Another machine answers first: an ACCEPT and a REFUSE from it.
    Node fake;
    fake.address = client.connection->address;
    impostor.sendAccept(&fake);
    impostor.sendRefuse(client.connection->address, L"go away");
    client.receiveAll();
    EXPECT_EQ(client.firstNode(), nullptr);
    EXPECT_TRUE(client.refusals.empty());
    // The real server's answer is taken.
    handshake(client);
    EXPECT_NE(client.firstNode(), nullptr);
}

TEST_F(NetHostTest, AServerTakesARefusalOnlyFromAPeerItAccepted)
{
    ProbeHost& client = joinedClient();
    // The client's refusal is captured once and replayed below from three source addresses.
    client.sendRefuse(serverAddress(), L"leaving");
    std::vector<Bytes> d = takeQueued(network(), serverAddress());
    ASSERT_EQ(d.size(), 1u);
    const NetAddress real = client.connection->address;
    struct Case {
        const char* what;
        NetAddress from;
        bool bTaken;
    };
    const Case cases[] = {
        {"an address that is no node", NetAddress(NetAddress::LOCALHOST + 77, 4000), false},
        {"the peer's address, another port", NetAddress(real.ip, static_cast<uint16_t>(real.port + 1)), false},
        {"the peer", real, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so each case checks only what its own delivery adds.
        server->refusals.clear();
        putQueued(network(), d[0], c.from, serverAddress());
        server->receiveAll();
        EXPECT_EQ(server->refusals, c.bTaken ? std::vector<std::wstring>{L"leaving"} : std::vector<std::wstring>{});
    }
}

TEST_F(NetHostTest, NormalDatagramsCountOnlyFromThePeersExactAddress)
{
    ProbeHost& client = joinedClient();
    Incoming m(Bytes{42}, nullptr);
    client.sendToNode(m, client.firstNode());
    std::vector<Bytes> d = takeQueued(network(), serverAddress());
    ASSERT_EQ(d.size(), 1u);
    const NetAddress real = client.connection->address;
    // The same datagram from one port off is dropped. From the exact address it delivers the
    // message once.
    putQueued(network(), d[0], NetAddress(real.ip, static_cast<uint16_t>(real.port + 1)), serverAddress());
    server->receiveAll();
    EXPECT_TRUE(server->messages.empty());
    putQueued(network(), d[0], real, serverAddress());
    server->receiveAll();
    EXPECT_EQ(server->messages, (std::vector<Bytes>{{42}}));
}

TEST_F(NetHostTest, SequencesFarAheadOversizedAndCorruptChunksAreIgnored)
{
    ProbeHost& client = joinedClient();
    Node* atClient = client.firstNode();
    const NetAddress real = client.connection->address;
    // forge writes a data datagram field by field: the client's hostUID, the sequence, a bit, an
    // ack of 0, another bit, the declared length, the CRC of the chunk, and the chunk bytes. With
    // bBadCrc set it flips the CRC's lowest bit.
    auto forge = [&](int sequence, int declaredLength, const Bytes& chunk, bool bBadCrc) {
        Packet p(Packet::NETWORK, 0);
        p.bWriting = true;
        p.resetForWriting();
        uint32_t uid = client.hostUID;
        p.doInt32(uid);
        p.doUInt(sequence);
        uint8_t more = 0;
        p.doBit(more, 0);
        int ack = 0;
        p.doUInt(ack);
        uint8_t tag = 1;
        p.doBit(tag, 0);
        p.doUInt(declaredLength);
        Packet body(Packet::NETWORK, 0);
        body.setContent(chunk.data(), static_cast<int>(chunk.size()));
        uint32_t crc = body.crc32(0, -1) ^ (bBadCrc ? 1u : 0u);
        p.doInt32(crc);
        Bytes copy = chunk;
        p.doBytes(copy.data(), static_cast<int>(copy.size()));
        return contentOf(p);
    };
    (void)atClient;
    const struct {
        const char* what;
        Bytes datagram;
    } cases[] = {
        {"beyond the window", forge(Node::SEQUENCE_WINDOW + 1, 1, {1}, false)},
        {"a chunk over 512 bytes", forge(1, 600, Bytes(600, 1), false)},
        {"a length past the end", forge(1, 9, {1, 2}, false)},
        {"a wrong CRC", forge(1, 2, {1, 2}, true)},
        {"too short", Bytes{1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        putQueued(network(), c.datagram, real, serverAddress());
        server->receiveAll();
        EXPECT_TRUE(server->messages.empty());
        // No part of a rejected datagram reaches the node: sequenceIn stays 0 and nothing waits in
        // inQarrived.
        EXPECT_EQ(server->firstNode()->sequenceIn, 0);
        EXPECT_EQ(server->firstNode()->inQarrived.countChildren(), 0);
    }
    // The same forge with valid fields is accepted, so the rejections above come from the broken
    // field and not from forge itself.
    putQueued(network(), forge(1, 2, {1, 2}, false), real, serverAddress());
    server->receiveAll();
    EXPECT_EQ(server->messages, (std::vector<Bytes>{{1, 2}}));
}
