// A peer's sequencing: ordering, duplicates, gaps and the resend choice,
// reassembly, acknowledgements and the round-trip time, and the limits that
// hold against a hostile peer.
#include "TransportFixture.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a server-side probe host with its own connection and one fresh node in its node
// list. TearDown resets only the host; the node is not deleted separately.
struct NodeTest : TransportFixture {
    std::unique_ptr<ProbeHost> host;
    Node* node = nullptr;

    void SetUp() override
    {
        TransportFixture::SetUp();
        host = std::make_unique<ProbeHost>(true);
        attachConnection(*host);
        node = new Node;
        host->nodes.addChild(node);
    }
    void TearDown() override
    {
        host.reset();
        TransportFixture::TearDown();
    }

    Packet* chunk(int sequence, Bytes bytes = {}, bool bMore = false)
    {
        // Builds a chunk the way the transport hands one in: its bytes, sequence number, "more
        // fragments" flag and source node.
        auto* p = new Packet(Packet::NETWORK, 0);
        p->setContent(bytes.data(), static_cast<int>(bytes.size()));
        p->sequence = sequence;
        p->bMoreFragments = bMore;
        p->sourceNode = node;
        return p;
    }
    bool arrive(int sequence, Bytes bytes = {}, bool bMore = false)
    {
        // newIncoming returns false when the node refuses the chunk; the tests below treat that as
        // the session ending.
        return node->newIncoming(chunk(sequence, std::move(bytes), bMore), *host);
    }
    int outOfOrder() { return host->connection->getCurrentStats()->outOfOrder; }
    int ready() { return host->inQready.countChildren(); }
};

} // namespace

TEST_F(NodeTest, ChunksArrivingOutOfOrderAreDeliveredInOrder)
{
    // Sequence 1 is delivered at once. Sequence 3 then waits in inQarrived while 2 is missing, and
    // the first gap reported is 2.
    ASSERT_TRUE(arrive(1, {10}));
    ASSERT_TRUE(arrive(3, {30}));
    EXPECT_EQ(node->sequenceIn, 1);
    EXPECT_EQ(node->inQarrived.countChildren(), 1);
    EXPECT_EQ(node->firstMissing(), 2);
    // Sequence 2 fills the gap and releases 3 with it, so sequenceIn jumps to 3 and the waiting
    // queue empties.
    ASSERT_TRUE(arrive(2, {20}));
    EXPECT_EQ(node->sequenceIn, 3);
    EXPECT_EQ(node->inQarrived.countChildren(), 0);
    EXPECT_EQ(outOfOrder(), 1);
    ASSERT_EQ(ready(), 3);
    std::vector<Bytes> order;
    // inQready is a linked list of packets in delivery order. Reading it back proves that 10, 20,
    // 30 came out in sequence.
    for (BasicLink* l = host->inQready.firstChild; l; l = l->next)
        order.push_back(contentOf(*static_cast<Packet*>(l)));
    EXPECT_EQ(order, (std::vector<Bytes>{{10}, {20}, {30}}));
}

TEST_F(NodeTest, ADuplicateIsDroppedWithoutCountingIt)
{
    ASSERT_TRUE(arrive(2));
    // A second copy of a chunk that is already waiting leaves one copy in the queue and does not
    // raise the out-of-order count.
    ASSERT_TRUE(arrive(2));
    EXPECT_EQ(node->inQarrived.countChildren(), 1);
    EXPECT_EQ(outOfOrder(), 0);
    ASSERT_TRUE(arrive(1));
    ASSERT_TRUE(arrive(1)); // already delivered
    // Only two packets are ready: the repeated 1 arrived after 1 was delivered and is dropped.
    EXPECT_EQ(ready(), 2);
}

TEST_F(NodeTest, ResendRequestsWalkTheGapsRoundRobin)
{
    // Starting at sequenceIn 4 with 6 and 8 stored, the gaps are 5 and 7. Each call returns the
    // gap after the last one asked for, wrapping back to the first.
    node->sequenceIn = 4;
    ASSERT_TRUE(arrive(6));
    ASSERT_TRUE(arrive(8));
    const int expected[] = {5, 7, 5, 7, 5};
    for (int e : expected)
        EXPECT_EQ(node->firstMissing(), e);
    // Wider gaps are asked for number by number.
    node->lastRequested = 0;
    // Clearing lastRequested, sequenceIn and the stored chunks resets the walk before the second
    // scenario.
    node->sequenceIn = 0;
    node->inQarrived.deleteAllChildren();
    ASSERT_TRUE(arrive(4));
    const int wide[] = {1, 2, 3, 1};
    for (int e : wide)
        EXPECT_EQ(node->firstMissing(), e);
}

TEST_F(NodeTest, AChunkFarAheadCostsOneStepToFindTheGap)
{
    // Within the window the host allows, the answer comes from the stored
    // chunks, not from counting up to them.
    ASSERT_TRUE(arrive(Node::SEQUENCE_WINDOW));
    // Two calls in a row give two different gaps, so each call moves on by one.
    EXPECT_EQ(node->firstMissing(), 1);
    EXPECT_EQ(node->firstMissing(), 2);
}

TEST_F(NodeTest, AMessageOfThreeFragmentsIsDeliveredWhenWhole)
{
    ASSERT_TRUE(arrive(1, {1, 2}, true));
    // The last fragment arrives before the middle one. Nothing is delivered while the run from 1
    // to 3 has a hole.
    ASSERT_TRUE(arrive(3, {5}, false));
    EXPECT_EQ(ready(), 0);
    // Sequence 2 completes the run 1–3, which ends with the flag clear. One message is delivered
    // holding the bytes of the three chunks in sequence order: 1 to 5.
    ASSERT_TRUE(arrive(2, {3, 4}, true));
    ASSERT_EQ(ready(), 1);
    auto* message = static_cast<Packet*>(host->inQready.firstChild);
    EXPECT_EQ(contentOf(*message), Bytes({1, 2, 3, 4, 5}));
    EXPECT_EQ(message->sourceNode, node);
    EXPECT_FALSE(message->bWriting);
    EXPECT_EQ(node->inQcontiguous.countChildren(), 0);
}

TEST_F(NodeTest, AMessageLongerThanAPacketEndsTheSession)
{
    // This many full fragments fill a message exactly; one more byte with more to follow pushes it
    // past MAX_MESSAGE.
    const int fragments = Node::MAX_MESSAGE / NetHost::MAX_FRAGMENT;
    for (int i = 1; i <= fragments; ++i)
        ASSERT_TRUE(arrive(i, Bytes(NetHost::MAX_FRAGMENT, 0), true));
    EXPECT_FALSE(arrive(fragments + 1, Bytes(1, 0), true));
}

TEST_F(NodeTest, ChunkRunsThatNoSenderMakesEndTheSession)
{
    struct Case {
        const char* what;
        int chunks;     // chunks with "more follows", then one without
        int chunkBytes; // bytes of each
        int lastBytes;
        int refusedAt;  // the chunk that is refused (1-based), 0: delivered whole
        const wchar_t* fault;
    };
    const int most = Node::MAX_MESSAGE_CHUNKS;
    const Case cases[] = {
        {"an empty chunk with more to follow", 1, 0, 1, 1, L"an empty chunk with more to follow"},
        {"one-byte chunks past the count", most + 5, 1, 1, most + 1, L"a message of too many chunks"},
        {"one-byte chunks up to the count", most - 1, 1, 1, 0, L""},
        {"full chunks past the size", Node::MAX_MESSAGE / 512, 512, 1, most, L"a message longer than the largest a peer takes"},
        {"full chunks up to the size", Node::MAX_MESSAGE / 512 - 1, 512, 512, 0, L""},
        {"an empty last chunk", 3, 2, 0, 0, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case clears the ready list and uses a fresh node, so a node refused in an earlier
        // case does not affect the next. The old node stays in the host's list.
        host->inQready.deleteAllChildren();
        node = new Node;
        host->nodes.addChild(node);
        int refused = 0;
        int maxHeld = 0;
        // Sends `chunks` chunks flagged "more follows", then one last chunk without the flag, and
        // stops at the first refusal. refusedAt 0 means every chunk was taken.
        for (int i = 1; i <= c.chunks + 1 && !refused; ++i) {
            const bool bMore = i <= c.chunks;
            if (!arrive(i, Bytes(static_cast<size_t>(bMore ? c.chunkBytes : c.lastBytes), 9), bMore))
                refused = i;
            maxHeld = std::max(maxHeld, node->inQcontiguous.countChildren());
        }
        EXPECT_EQ(refused, c.refusedAt);
        EXPECT_EQ(std::wstring(node->fault), c.fault);
        // Even in the refused cases, the node must never hold more than MAX_MESSAGE_CHUNKS chunks
        // at once.
        EXPECT_LE(maxHeld, Node::MAX_MESSAGE_CHUNKS);
        if (c.refusedAt == 0) {
            ASSERT_EQ(ready(), 1);
            EXPECT_EQ(static_cast<Packet*>(host->inQready.firstChild)->contentLength(),
                      c.chunks * c.chunkBytes + c.lastBytes);
            // Once a whole message is delivered, the node's pending counters are back to zero,
            // ready for the next message.
            EXPECT_EQ(node->pendingChunks, 0);
            EXPECT_EQ(node->pendingBytes, 0);
        } else {
            EXPECT_EQ(ready(), 0);
        }
    }
}

TEST_F(NodeTest, AcknowledgementsPurgeCopiesAndSmoothThePing)
{
    // The copies were sent 0.30, 0.20 and 0.10 s ago, so their round trips are those ages.
    const double ages[] = {0.30, 0.20, 0.10};
    for (int i = 0; i < 3; ++i) {
        auto* copy = new Packet(Packet::NETWORK, 0);
        copy->sequence = i + 1;
        copy->receiveTime = now() - ages[i];
        node->outQunacked.addChild(copy);
    }
    // An ack of 3 covers sequences 1 to 3, so all three copies are purged. Their round trips are
    // smoothed into the ping.
    node->ackIn = 3;
    node->purgeAcknowledged();
    EXPECT_EQ(node->outQunacked.countChildren(), 0);
    EXPECT_NEAR(node->ping, 0.235, 1e-9);
    // A lower ack finds nothing left to purge and leaves the ping unchanged.
    node->ackIn = 2; // lower than before: nothing to purge
    node->purgeAcknowledged();
    EXPECT_NEAR(node->ping, 0.235, 1e-9);
}

TEST_F(NodeTest, IdentitiesComeFromTheSystemAndNeverLookSpecial)
{
    uint32_t first = Node::drawUID();
    uint32_t second = Node::drawUID();
    // Two draws in a row must differ, and neither may equal the marker that flags a special
    // datagram.
    EXPECT_NE(first, second);
    EXPECT_NE(first, NetHost::SPECIAL_MARKER);
    // The node built in SetUp already has a non-zero identity from its constructor.
    EXPECT_NE(node->nodeUID, 0u);
}
