// Load driver for the datagram transport: two hosts over the emulated
// localhost queue, one sending a message every frame (mostly small, every
// 50th of several fragments), the other sending an empty one back (its
// acknowledgements and resend requests), at 0, 5 and 20 % emulated loss on
// both sides. Reports the bytes sent by both sides (with the 28 bytes of IP
// and UDP header per datagram) per delivered payload byte, and the delay a
// message takes beyond what it takes without loss.
#include "engine/core/MemoryBlock.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/TimeKeeper.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetHost.h"
#include "engine/net/Node.h"
#include "engine/net/OvxNetwork.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Fake clock in nanoseconds, read by the TimeKeeper through the lambdas set in main. Only
// advance() moves it and run never resets it, so time keeps rising across the three loss runs.
int64_t clockNs = 0;
constexpr double FRAME = 1.0 / 60.0; // seconds
constexpr int MESSAGES = 6000;

class Receiver : public NetHost {
public:
    Receiver() : NetHost(0, false, L"PV7Emberfeast", 4.17, L"bench") { maxNodes = 1; }
    void processPacket(Packet& message) override
    {
        // Payloads too short to hold an index are ignored, so they add to neither the deliveries
        // nor payloadBytes.
        if (message.contentLength() < 4)
            return;
        uint32_t index = 0;
        // The first four bytes hold the index that run wrote in native byte order; memcpy reads
        // them whatever their alignment.
        std::memcpy(&index, message.data(), 4);
        delivered.push_back({index, OvxNetwork::now()});
        payloadBytes += message.contentLength();
    }
    struct Delivery {
        uint32_t index;
        double time;
    };
    std::vector<Delivery> delivered;
    long long payloadBytes = 0;
};

void advance(double seconds)
{
    // One FRAME is 16666666 ns after truncation.
    clockNs += static_cast<int64_t>(seconds * 1e9);
}

// The last history sample's bytesSent is added to the running totals.
long long bytesSentBy(NetConnection& c)
{
    long long total = c.totals.bytesSent;
    if (c.history.lastChild)
        total += static_cast<NetStatisticsSample*>(c.history.lastChild)->bytesSent;
    return total;
}

struct Result {
    double bytesPerDelivered;
    double meanDelay, p99Delay, maxDelay; // seconds
    int resends;
};

Result run(double loss)
{
    // Reseeded for every loss rate, so each run starts from the same generator state.
    privateRandomSeed = 2024;
    NetHost sender(0, true, L"PV7Emberfeast", 4.17, L"bench");
    sender.maxNodes = 1;
    sender.hostUID = Node::drawUID();
    Receiver receiver;
    // Each host gets its own localhost connection and owns it.
    for (NetHost* h : {static_cast<NetHost*>(&sender), static_cast<NetHost*>(&receiver)}) {
        h->connection = new NetConnection(NetAddress(NetAddress::LOCALHOST, 0));
        h->bOwnsConnection = true;
    }
    // Join without loss; the loss starts with the traffic.
    receiver.sendConnect(sender.connection->address);
    sender.receiveAll();
    receiver.receiveAll();
    sender.connection->lossProbability = loss;
    receiver.connection->lossProbability = loss;
    const long long baseBytes = bytesSentBy(*sender.connection) + bytesSentBy(*receiver.connection);

    std::vector<double> sentAt;
    Packet empty(Packet::NETWORK, 0);
    // Stops once all MESSAGES have arrived, or after four times as many frames (24000).
    for (int frame = 0; frame < MESSAGES * 4 && receiver.delivered.size() < MESSAGES; ++frame) {
        Node* toReceiver = sender.firstNode();
        Node* toSender = receiver.firstNode();
        if (!toReceiver || !toSender) {
            std::printf("  the session ended at frame %d\n", frame);
            break;
        }
        Packet m(Packet::NETWORK, 0);
        if (sentAt.size() < MESSAGES) {
            // Indices 0, 50, 100 and so on get 1300 bytes; the rest get 16 + index*37 % 200, so
            // index 3 gives 16 + 111 = 127 bytes (range 16 to 215).
            const int size = (sentAt.size() % 50 == 0) ? 1300 : 16 + static_cast<int>(sentAt.size() * 37 % 200);
            std::vector<uint8_t> bytes(static_cast<size_t>(size), 0x5A);
            const uint32_t index = static_cast<uint32_t>(sentAt.size());
            std::memcpy(bytes.data(), &index, 4);
            m.doBytes(bytes.data(), size);
            // Once every message has been queued, m stays empty but is still sent each frame, so
            // both sides keep exchanging datagrams until the last deliveries arrive.
            sentAt.push_back(OvxNetwork::now());
        }
        sender.sendToNode(m, toReceiver);
        receiver.sendToNode(empty, toSender);
        // Time moves before either side receives, so each delay is a whole number of frames.
        advance(FRAME);
        sender.receiveAll();
        receiver.receiveAll();
    }
    Result r{};
    const long long bytes = bytesSentBy(*sender.connection) + bytesSentBy(*receiver.connection) - baseBytes;
    r.bytesPerDelivered = receiver.payloadBytes > 0 ? static_cast<double>(bytes) / receiver.payloadBytes : 0.0;
    std::vector<double> delays;
    for (const auto& d : receiver.delivered)
        if (d.index < sentAt.size())
            delays.push_back(d.time - sentAt[d.index]);
    std::sort(delays.begin(), delays.end());
    if (!delays.empty()) {
        double sum = 0;
        for (double d : delays)
            sum += d;
        r.meanDelay = sum / static_cast<double>(delays.size());
        // The percentile is read from the sorted delays: with 6000 deliveries it is element 5940.
        r.p99Delay = delays[delays.size() * 99 / 100];
        r.maxDelay = delays.back();
    }
    r.resends = sender.connection->totals.resends;
    if (receiver.delivered.size() != MESSAGES)
        std::printf("  only %zu of %d messages delivered\n", receiver.delivered.size(), MESSAGES);
    return r;
}

} // namespace

int main()
{
    Ovx engine;
    ovx = &engine;
    engine.pConfiguration = new MemoryIniFile(MemoryBlock());
    TimeKeeper::Clocks clocks;
    // The frequency of 1e9 counts a second matches the nanosecond clock.
    clocks.counter = [] { return clockNs; };
    clocks.frequency = 1000000000;
    clocks.milliseconds = [] { return static_cast<uint32_t>(clockNs / 1000000); };
    engine.pTimeKeeper = new TimeKeeper(clocks);
    engine.pOvxNetwork = new OvxNetwork();
    // Console output from the hosts is discarded.
    NetHost::consoleLine = [](const std::wstring&) {};

    std::printf("%d messages, one per frame of %.1f ms, both sides losing the same share of datagrams\n", MESSAGES,
                FRAME * 1000.0);
    std::printf("%6s %22s %18s %18s %18s %9s\n", "loss", "bytes sent/delivered", "added mean ms", "added p99 ms",
                "added max ms", "resends");
    // The first loop value is 0.0, so the lossless run fills base before any difference is
    // printed, and its own row shows zero added delay.
    Result base{};
    for (double loss : {0.0, 0.05, 0.20}) {
        Result r = run(loss);
        if (loss == 0.0)
            base = r;
        std::printf("%5.0f%% %22.3f %18.2f %18.2f %18.2f %9d\n", loss * 100.0, r.bytesPerDelivered,
                    (r.meanDelay - base.meanDelay) * 1000.0, (r.p99Delay - base.p99Delay) * 1000.0,
                    (r.maxDelay - base.maxDelay) * 1000.0, r.resends);
    }
    // The services are deleted before ovx is cleared.
    delete engine.pOvxNetwork;
    engine.pOvxNetwork = nullptr;
    delete engine.pTimeKeeper;
    engine.pTimeKeeper = nullptr;
    delete engine.pConfiguration;
    engine.pConfiguration = nullptr;
    ovx = nullptr;
    return 0;
}
