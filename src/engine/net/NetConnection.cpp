/*
 * Wraps one endpoint, either a UDP socket or the network service's emulated localhost queue,
 * chosen once in the constructor. sendRaw and receiveRaw move single datagrams and both count
 * traffic in the current statistics sample. receive adds emulated loss and lag on top of
 * receiveRaw, keeping delayed copies in inQsimulated until they are due. getCurrentStats rolls the
 * history forward one window at a time and adds each finished window to the totals. getStatsGraph
 * draws one counter from that history.
 */
#include "engine/net/NetConnection.h"

#include "engine/core/Logger.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/SystemUtils.h"
#include "engine/net/OvxNetwork.h"
#include "platform/Sockets.h"

#include <algorithm>
#include <climits>

namespace {

// One step of the private generator as a fraction in [0, 1).
double drawFraction()
{
    return static_cast<double>(privateRandomStep() >> 16) / 65536.0;
}

} // namespace

NetConnection::NetConnection(const NetAddress& local)
    : address(local), receiveBuffer(Packet::NETWORK, RECEIVE_BUFFER_SIZE)
{
    const std::wstring fn = L"NetConnection::NetConnection";
    OvxNetwork* network = OvxNetwork::get();
    bEmulated = local.ip == NetAddress::LOCALHOST && network && network->bEmulateLocalhost;
    if (bEmulated) {
        address.port = network->nextEmulatedPort();
        ovxLogFrom(fn, format(L"Creating emulated localhost connection: %s.", address.toString().c_str()));
    } else {
        socket = std::make_unique<platform::UdpSocket>();
        scratch.resize(RECEIVE_BUFFER_SIZE);
        // Each step names the call that failed, with the error's name.
        auto step = [&](int error, const wchar_t* statement) {
            if (error == 0)
                return true;
            failure = format(L"%s failed with error %s.", statement, OvxNetwork::getWSAErrorString(error).c_str());
            ovxLogFrom(fn, L"ERROR: " + failure);
            socket->close();
            return false;
        };
        bOpen = step(socket->create(), L"SOCKET_ERROR") &&
                step(socket->setNonBlocking(), L"ioctlsocket(wsaSocket, FIONBIO, &nonBlocking)") &&
                step(socket->setReceiveBufferSize(RECEIVE_BUFFER_SIZE),
                     L"setsockopt(wsaSocket, SOL_SOCKET, SO_RCVBUF, (char*) &receiveBufferSize, sizeof(int))") &&
                step(socket->setBroadcast(true),
                     L"setsockopt(wsaSocket, SOL_SOCKET, SO_BROADCAST, (char*) &allowBroadcasting, sizeof(int))");
        if (bOpen) {
            ovxLogFrom(fn, format(L"Binding to address: %s.", address.toString().c_str()));
            bOpen = step(socket->bind(address.ip, address.port),
                         L"bind(wsaSocket,address.getSockAddr(),sizeofSockAddr)");
        }
        if (bOpen) {
            uint32_t ip = 0;
            uint16_t port = 0;
            // Asks the system which address was bound, so that a requested port of 0 becomes the
            // real port. If that query fails, the requested address is kept.
            if (socket->getLocalAddress(ip, port) == 0)
                address = NetAddress(ip, port);
            ovxLogFrom(fn, format(L"Bound to address: %s.", address.toString().c_str()));
        }
    }
    ovxLogFrom(fn, L"Done.");
}

NetConnection::~NetConnection()
{
    if (bEmulated) {
        if (OvxNetwork* network = OvxNetwork::get())
            network->flushEmulatedPackets(address);
    }
    // The socket closes with its owner.
}

void NetConnection::sendRaw(Packet& packet, const NetAddress& destination)
{
    // The stored copies NetHost keeps for resending are stamped here, which later gives the time
    // of their last send.
    packet.receiveTime = OvxNetwork::now();
    const int n = packet.contentLength();
    if (bEmulated) {
        if (OvxNetwork* network = OvxNetwork::get())
            network->queueEmulatedPacket(packet.data(), n, address, destination);
    } else if (bOpen) {
        if (int error = socket->sendTo(packet.data(), n, destination.ip, destination.port))
            ovxLogFrom(L"NetConnection::sendRaw", format(L"WARNING: sendto() failed with error %s.",
                                                         OvxNetwork::getWSAErrorString(error).c_str()));
    }
    // Counted even when nothing could be sent. Each datagram adds HEADER_BYTES to the byte count
    // on top of its content.
    NetStatisticsSample* s = getCurrentStats();
    ++s->packetsSent;
    s->bytesSent += n + NetStatisticsSample::HEADER_BYTES;
    s->payloadBytesSent += n;
}

Packet* NetConnection::receiveRaw()
{
    if (bEmulated) {
        OvxNetwork* network = OvxNetwork::get();
        if (!network || !network->dequeueEmulatedPacket(address, receiveBuffer))
            return nullptr;
    } else {
        if (!bOpen)
            return nullptr;
        uint32_t ip = 0;
        uint16_t port = 0;
        int error = 0;
        const int n = socket->receiveFrom(scratch.data(), static_cast<int>(scratch.size()), ip, port, error);
        if (n < 0) {
            // Nothing more to read; an ICMP refusal of an earlier send says
            // the same.
            if (error != platform::SOCKET_WOULDBLOCK && error != platform::SOCKET_CONNRESET &&
                error != platform::SOCKET_CONNREFUSED)
                ovxLogFrom(L"NetConnection::receiveRaw", format(L"WARNING: recvfrom() failed with error %s.",
                                                                OvxNetwork::getWSAErrorString(error).c_str()));
            return nullptr;
        }
        receiveBuffer.setContent(scratch.data(), n);
        receiveBuffer.peerAddress = NetAddress(ip, port);
    }
    // Clears the fields earlier use of the one buffer may have left set, so callers see a fresh
    // datagram.
    receiveBuffer.sourceNode = nullptr;
    receiveBuffer.sequence = -1;
    receiveBuffer.bMoreFragments = false;
    receiveBuffer.receiveTime = OvxNetwork::now();
    const int n = receiveBuffer.contentLength();
    NetStatisticsSample* s = getCurrentStats();
    ++s->packetsReceived;
    s->bytesReceived += n + NetStatisticsSample::HEADER_BYTES;
    s->payloadBytesReceived += n;
    return &receiveBuffer;
}

Packet* NetConnection::receive()
{
    // Raw datagrams are drained here first. Without lag the buffer itself is returned at once.
    // With lag each datagram is copied, because the next receiveRaw overwrites the buffer.
    while (Packet* p = receiveRaw()) {
        // Drawn for every datagram, so that the generator's sequence does not
        // depend on the settings.
        const double r = drawFraction();
        if (lossProbability > r) {
            ++getCurrentStats()->packetsLost;
            // A dropped datagram ends this call even if more are waiting, so loss also delays the
            // datagrams after it by one step.
            return nullptr; // the rest waits for the next receive step
        }
        if (lagBase == 0.0 && lagSpread == 0.0)
            return p;
        const int n = p->contentLength();
        auto* held = new Packet(p->flags, n);
        held->setContent(p->data(), n);
        p->copyHeaderTo(*held);
        // For example, lagBase 0.1, lagSpread 0.05 and a draw of 0.5 make the copy due 0.125 s
        // after it arrived. The second draw is made only while lag is on.
        held->receiveTime += lagBase + lagSpread * drawFraction();
        inQsimulated.addChild(held);
    }
    const double t = OvxNetwork::now();
    // The first due packet in arrival order is returned, so a later datagram with a smaller delay
    // can overtake an earlier one.
    for (BasicLink* link = inQsimulated.firstChild; link; link = link->next) {
        auto* held = static_cast<Packet*>(link);
        if (held->receiveTime <= t) {
            inQsimulated.removeChild(held);
            return held;
        }
    }
    return nullptr;
}

NetStatisticsSample* NetConnection::getCurrentStats()
{
    // The newest sample is the current window; the first call creates it.
    auto* current = static_cast<NetStatisticsSample*>(history.lastChild);
    const double t = OvxNetwork::now();
    if (!current) {
        current = new NetStatisticsSample;
        current->startTime = t;
        current->endTime = t + current->windowLength;
        history.addChild(current);
        return current;
    }
    if (t <= current->endTime)
        return current;
    totals.add(*current);
    auto* fresh = new NetStatisticsSample;
    // A new window starts where the last one ended, not at the present time, so windows stay
    // contiguous. After a gap, each later call adds one more window until the present is reached.
    fresh->startTime = current->endTime;
    fresh->endTime = fresh->startTime + fresh->windowLength;
    history.addChild(fresh);
    auto* oldest = static_cast<NetStatisticsSample*>(history.firstChild);
    // At most one old sample goes per new window. With 1 s windows and 10 s of history, the oldest
    // sample goes once a new window ends more than 10 s after the oldest started.
    if (oldest != fresh && fresh->endTime - historyLength > oldest->startTime)
        delete oldest;
    return fresh;
}

NetStatsView::Graph NetConnection::getStatsGraph(NetStatisticsCounter counter, float left, float top, float right,
                                                 float bottom, const std::wstring& caption) const
{
    NetStatsView::Graph g;
    g.left = left;
    g.top = top;
    g.right = right;
    g.bottom = bottom;
    g.caption = caption;
    const int n = history.countChildren();
    if (n < 2)
        return g;
    // The small floor keeps the scale above zero when every value is 0.
    double maxValue = 0.001;
    for (BasicLink* link = history.firstChild; link; link = link->next)
        maxValue = std::max(maxValue, static_cast<double>(static_cast<NetStatisticsSample*>(link)->*counter));
    // The 1.25 factor leaves headroom: the largest value is drawn at 80% of the height.
    const double scale = 1.25 * maxValue;
    int i = 0;
    for (BasicLink* link = history.firstChild; link; link = link->next, ++i) {
        const int64_t value = static_cast<NetStatisticsSample*>(link)->*counter;
        const float x = left + (right - left) * static_cast<float>(i) / static_cast<float>(n - 1);
        const float y = bottom + (top - bottom) * static_cast<float>(value / scale);
        g.points.emplace_back(x, y);
        // The second-to-last sample is reported, because the last one is the window still being
        // counted.
        if (i == n - 2)
            g.lastValue = static_cast<int>(std::min<int64_t>(value, INT_MAX));
    }
    g.maxValue = static_cast<int>(std::min<double>(maxValue, INT_MAX));
    return g;
}
