/*
 * Turns a peer's numbered chunks into whole messages in send order and keeps the round-trip
 * bookkeeping for what was sent to it. newIncoming drops chunks already delivered, sortedInsert
 * files the rest by sequence in inQarrived, and collectContiguous moves the run that follows
 * sequenceIn to inQcontiguous under the message limits. A chunk with no more to follow lets
 * deliverPending queue one message in the host's inQready. firstMissing picks resend requests from
 * the gaps in inQarrived, and purgeAcknowledged trims outQunacked up to ackIn while smoothing
 * ping.
 */
#include "engine/net/Node.h"

#include "engine/core/Logger.h"
#include "engine/core/OvxBase.h"
#include "engine/core/Packet.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetHost.h"
#include "engine/net/OvxNetwork.h"
#include "platform/System.h"

#include <algorithm>

// Fails the build when the host's fragment size and MAX_MESSAGE_CHUNKS stop agreeing.
static_assert(Node::MAX_MESSAGE_CHUNKS == Node::MAX_MESSAGE / NetHost::MAX_FRAGMENT + 1);

namespace {

Packet* packetOf(BasicLink* link)
{
    return static_cast<Packet*>(link);
}

} // namespace

uint32_t Node::drawUID()
{
    uint32_t uid = 0;
    // Redraws until the value is neither 0 nor the special-datagram marker.
    do {
        if (!platform::randomBytes(&uid, sizeof uid)) {
            // Only where the system has no random source at all.
            uint32_t first = privateRandomStep();
            uint32_t second = privateRandomStep();
            // The high half of the second step sits above the high half of the first.
            uid = (second & 0xFFFF0000u) | (first >> 16);
        }
    } while (uid == NetHost::SPECIAL_MARKER || uid == 0);
    return uid;
}

Node::Node() : nodeUID(drawUID()), lastReceiveTime(OvxNetwork::now()) {}

Node::~Node() = default;

bool Node::newIncoming(Packet* chunk, NetHost& host)
{
    // Already delivered: the repeat is deleted and is no fault. Every chunk taken here is either
    // stored or deleted.
    if (chunk->sequence <= sequenceIn) {
        delete chunk; // already delivered in order
        return true;
    }
    sortedInsert(chunk, host);
    return collectContiguous(host);
}

void Node::sortedInsert(Packet* chunk, NetHost& host)
{
    // Walks down from the highest stored sequence, so an in-order chunk stops at the first
    // comparison; a sequence already stored is deleted. Example: with 5 and 7 stored, chunk 6
    // lands after 5 and counts as out of order, while chunk 8 lands after 7 and does not.
    for (BasicLink* link = inQarrived.lastChild; link; link = link->prev) {
        Packet* stored = packetOf(link);
        if (stored->sequence == chunk->sequence) {
            delete chunk;
            return;
        }
        if (stored->sequence < chunk->sequence) {
            const bool bLate = link != inQarrived.lastChild;
            inQarrived.insertChildBefore(chunk, link->next);
            if (bLate)
                host.countOutOfOrder();
            return;
        }
    }
    // The chunk is below every stored chunk, so it counts as out of order only if one is stored.
    const bool bLate = inQarrived.firstChild != nullptr;
    inQarrived.addChildFirst(chunk);
    if (bLate)
        host.countOutOfOrder();
}

bool Node::collectContiguous(NetHost& host)
{
    // Each limit is checked before the chunk moves, so a refused chunk leaves sequenceIn and the
    // pending totals untouched.
    while (inQarrived.firstChild && packetOf(inQarrived.firstChild)->sequence == sequenceIn + 1) {
        Packet* chunk = packetOf(inQarrived.firstChild);
        // The sender never makes an empty chunk with more to follow.
        if (chunk->bMoreFragments && chunk->contentLength() == 0) {
            fault = L"an empty chunk with more to follow";
            return false;
        }
        if (pendingChunks + 1 > MAX_MESSAGE_CHUNKS) {
            fault = L"a message of too many chunks";
            return false;
        }
        if (pendingBytes + chunk->contentLength() > MAX_MESSAGE) {
            fault = L"a message longer than the largest a peer takes";
            return false;
        }
        inQarrived.removeChild(chunk);
        inQcontiguous.addChild(chunk);
        ++sequenceIn;
        ++pendingChunks;
        pendingBytes += chunk->contentLength();
        lastReceiveTime = OvxNetwork::now();
        if (!chunk->bMoreFragments)
            deliverPending(host);
    }
    return true;
}

void Node::deliverPending(NetHost& host)
{
    // A single chunk goes on as it is. Several are joined into a new Packet of pendingBytes with
    // the first chunk's flags and header, and each chunk is deleted once appended.
    if (pendingChunks == 1) {
        BasicLink* only = inQcontiguous.firstChild;
        inQcontiguous.removeChild(only);
        host.inQready.addChild(only);
    } else {
        Packet* first = packetOf(inQcontiguous.firstChild);
        auto* message = new Packet(first->flags, pendingBytes);
        first->copyHeaderTo(*message);
        message->bWriting = true;
        message->resetForWriting();
        while (BasicLink* link = inQcontiguous.firstChild) {
            packetOf(link)->appendTo(*message);
            delete link;
        }
        message->rewindToRead();
        message->bMoreFragments = false;
        host.inQready.addChild(message);
    }
    pendingChunks = 0;
    pendingBytes = 0;
}

int32_t Node::firstMissing()
{
    if (!inQarrived.firstChild)
        return 0;
    // The gaps lie between sequenceIn and the stored chunks, and between
    // neighbouring stored chunks; each is a run of numbers.
    int32_t lowestGap = 0;
    // lastRequested makes successive calls step through the gaps. Example: with sequenceIn 10 and
    // 13 and 15 stored, calls return 11, 12 and 14; then the fallback below gives 11 and the cycle
    // repeats.
    int32_t before = sequenceIn;
    for (BasicLink* link = inQarrived.firstChild; link; link = link->next) {
        const int32_t seq = packetOf(link)->sequence;
        if (seq > before + 1) {
            const int32_t from = before + 1;
            const int32_t to = seq - 1;
            if (lowestGap == 0)
                lowestGap = from;
            if (to > lastRequested) {
                lastRequested = std::max(from, lastRequested + 1);
                return lastRequested;
            }
        }
        before = seq;
    }
    if (lowestGap != 0)
        lastRequested = lowestGap;
    return lowestGap;
}

Packet* Node::findSent(int32_t sequence) const
{
    for (BasicLink* link = outQunacked.firstChild; link; link = link->next)
        if (packetOf(link)->sequence == sequence)
            return packetOf(link);
    return nullptr;
}

void Node::purgeAcknowledged()
{
    const double t = OvxNetwork::now();
    double minAge = 1000000.0;
    // Deleting a copy takes it off outQunacked, which is what advances this loop.
    while (outQunacked.firstChild && packetOf(outQunacked.firstChild)->sequence <= ackIn) {
        Packet* copy = packetOf(outQunacked.firstChild);
        minAge = std::min(minAge, t - copy->receiveTime);
        delete copy;
    }
    // Nothing purged leaves ping alone; otherwise ping is a running average with weight 0.1: ping
    // 0.25 and a newest age of 0.05 give 0.23.
    if (minAge < 1000000.0)
        ping = 0.9 * ping + 0.1 * minAge;
}
