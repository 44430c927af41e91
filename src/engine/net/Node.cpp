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

namespace {

Packet* packetOf(BasicLink* link)
{
    return static_cast<Packet*>(link);
}

} // namespace

uint32_t Node::drawUID()
{
    uint32_t uid = 0;
    do {
        if (!platform::randomBytes(&uid, sizeof uid)) {
            // Only where the system has no random source at all.
            uint32_t first = privateRandomStep();
            uint32_t second = privateRandomStep();
            uid = (second & 0xFFFF0000u) | (first >> 16);
        }
    } while (uid == NetHost::SPECIAL_MARKER || uid == 0);
    return uid;
}

Node::Node() : nodeUID(drawUID()), lastReceiveTime(OvxNetwork::now()) {}

Node::~Node() = default;

bool Node::newIncoming(Packet* chunk, NetHost& host)
{
    if (chunk->sequence <= sequenceIn) {
        delete chunk; // already delivered in order
        return true;
    }
    sortedInsert(chunk, host);
    collectContiguous();
    return deliverComplete(host);
}

void Node::sortedInsert(Packet* chunk, NetHost& host)
{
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
    const bool bLate = inQarrived.firstChild != nullptr;
    inQarrived.addChildFirst(chunk);
    if (bLate)
        host.countOutOfOrder();
}

void Node::collectContiguous()
{
    while (inQarrived.firstChild && packetOf(inQarrived.firstChild)->sequence == sequenceIn + 1) {
        BasicLink* first = inQarrived.firstChild;
        inQarrived.removeChild(first);
        inQcontiguous.addChild(first);
        ++sequenceIn;
        lastReceiveTime = OvxNetwork::now();
    }
}

bool Node::deliverComplete(NetHost& host)
{
    for (;;) {
        int total = 0;
        int count = 0;
        BasicLink* last = nullptr;
        for (BasicLink* link = inQcontiguous.firstChild; link; link = link->next) {
            total += packetOf(link)->contentLength();
            ++count;
            if (total > MAX_MESSAGE)
                return false;
            if (!packetOf(link)->bMoreFragments) {
                last = link;
                break;
            }
        }
        if (!last)
            return true;
        if (count == 1) {
            inQcontiguous.removeChild(last);
            host.inQready.addChild(last);
            continue;
        }
        Packet* first = packetOf(inQcontiguous.firstChild);
        auto* message = new Packet(first->flags, total);
        first->copyHeaderTo(*message);
        message->bWriting = true;
        message->resetForWriting();
        for (int i = 0; i < count; ++i) {
            Packet* part = packetOf(inQcontiguous.firstChild);
            part->appendTo(*message);
            delete part;
        }
        message->rewindToRead();
        message->bMoreFragments = false;
        host.inQready.addChild(message);
    }
}

int32_t Node::firstMissing()
{
    if (!inQarrived.firstChild)
        return 0;
    // The gaps lie between sequenceIn and the stored chunks, and between
    // neighbouring stored chunks; each is a run of numbers.
    int32_t lowestGap = 0;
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
    while (outQunacked.firstChild && packetOf(outQunacked.firstChild)->sequence <= ackIn) {
        Packet* copy = packetOf(outQunacked.firstChild);
        minAge = std::min(minAge, t - copy->receiveTime);
        delete copy;
    }
    if (minAge < 1000000.0)
        ping = 0.9 * ping + 0.1 * minAge;
}
