#pragma once
// One UDP endpoint: a non-blocking socket bound to a local address, or, when
// the local address is 127.0.0.1 and the network service emulates localhost,
// an endpoint that exchanges datagrams through the service's queue. It counts
// its traffic in windows of 1 second (the last 10 seconds and the totals) and
// can hold received datagrams back or drop them to emulate lag and loss.
#include "engine/core/BasicLink.h"
#include "engine/core/NetAddress.h"
#include "engine/core/OvxBase.h"
#include "engine/core/Packet.h"
#include "engine/net/NetStatisticsSample.h"
#include "engine/net/NetStatsView.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class UdpSocket;
}

class NetConnection : public OvxBase {
public:
    static constexpr int RECEIVE_BUFFER_SIZE = 0x40000; // bytes, also the socket's buffer

    // Binds at once (a port of 0 takes one the system chooses; an emulated
    // endpoint takes the service's next emulated port). A socket that cannot
    // be made or bound leaves the connection closed: isOpen() is false and
    // `failure` says why; sending and receiving then do nothing.
    explicit NetConnection(const NetAddress& local);
    ~NetConnection() override;

    bool isOpen() const { return bEmulated || bOpen; }

    // Sends the packet's content (written so far, or its data while reading)
    // as one datagram; stamps the packet's receiveTime with the send time.
    void sendRaw(Packet& packet, const NetAddress& destination);
    // The next datagram that has arrived, or null: always the one receive
    // buffer, overwritten by the next call.
    Packet* receiveRaw();
    // receiveRaw with the loss and lag emulation: the receive buffer, a held
    // packet the caller deletes (isReceiveBuffer false), or null.
    Packet* receive();
    bool isReceiveBuffer(const Packet* p) const { return p == &receiveBuffer; }

    // The current window's sample, whose counters callers increment.
    NetStatisticsSample* getCurrentStats();
    int countHistory() const { return history.countChildren(); }
    int countSimulated() const { return inQsimulated.countChildren(); }
    // The graph of one counter's history inside the rectangle.
    NetStatsView::Graph getStatsGraph(NetStatisticsCounter counter, float left, float top, float right, float bottom,
                                      const std::wstring& caption) const;

    NetAddress address; // after binding, the address actually bound
    BasicLink history;  // NetStatisticsSamples, one per window, oldest first
    NetStatisticsSample totals; // every finished window
    double historyLength = 10.0; // seconds
    bool bEmulated = false;
    std::wstring failure; // why the socket is closed
    // Emulation of a bad network, applied to received datagrams.
    double lagBase = 0.0;         // seconds added to every datagram
    double lagSpread = 0.0;       // random extra seconds in [0, spread)
    double lossProbability = 0.0; // chance of dropping a datagram
    BasicLink inQsimulated;       // held packets, in arrival order

private:
    Packet receiveBuffer;
    std::vector<uint8_t> scratch;
    std::unique_ptr<platform::UdpSocket> socket;
    bool bOpen = false;
};
