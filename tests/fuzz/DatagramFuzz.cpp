// Datagrams come from anyone: any bytes from any address. A host that has one
// peer (a server with a joined client, a joined client, or a client still
// asking) takes them through its receive step, answers, and, in the role
// modes, runs the command streams they carry.
//
// Input: one mode byte, then datagrams, each a control byte, a 2-byte
// little-endian length and its bytes (a length past the end takes the rest).
//   mode bit 0: the host is the server (else a client)
//   mode bit 1: the host is a network role with a replicated world (else a
//               bare host)
//   mode bit 2: a client that has not been answered yet
//   control bits 0-1: the source: 0 the peer, 1 the peer's address on
//               another port, 2 another address, 3 a new port each time
//   control bits 2-7: engine time passing before it, in 10 ms steps
// The peer's identity is PEER_UID (bytes 44 33 22 11).
//
// With PV7_FUZZ_SEEDS set to a folder, the libFuzzer build writes a few sound
// inputs there before it starts.
#include "FuzzInput.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/MemoryBlock.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/core/Ovx.h"
#include "engine/core/Packet.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/RuntimeClass.h"
#include "engine/core/RuntimeClassManager.h"
#include "engine/core/TimeKeeper.h"
#include "engine/net/Client.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetHost.h"
#include "engine/net/Node.h"
#include "engine/net/OvxNetwork.h"
#include "engine/net/RootObject.h"
#include "engine/net/Server.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t PEER_UID = 0x11223344;
constexpr uint32_t HOST_UID = 0x55667788;

class DatagramFuzzRoot : public RootObject {
    OVX_DECLARE_CLASS();

public:
    void netReplicate(Packet& packet) override
    {
        OvxBase::netReplicate(packet);
        packet.doInt(players);
        replicateNextObjectUID(packet);
    }
    int players = 0;
};
OVX_DEFINE_NETWORKED_CLASS(DatagramFuzzRoot, RootObject)

class FuzzServer : public Server {
public:
    FuzzServer() : Server(GAME_LOCAL, 4, L"PV7Emberfeast", 4.17, L"host", 0.001) {}
    RootObject* createRootObject() override { return new DatagramFuzzRoot; }
};

class FuzzClient : public Client {
public:
    FuzzClient() : Client(GAME_LOCAL, L"PV7Emberfeast", 4.17, L"guest", 0.001) {}
    RootObject* createRootObject() override { return new DatagramFuzzRoot; }
};

Ovx* engine = nullptr;
int64_t clockNs = 0;

void quiet(const std::wstring&) {}

double fixedStep()
{
    return 0.01;
}

void setUpOnce()
{
    static bool bDone = false;
    if (bDone)
        return;
    bDone = true;
    RuntimeClassManager::getInstance()->buildClassArray();
    engine = new Ovx;
    ovx = engine;
    engine->pConfiguration = new MemoryIniFile(MemoryBlock());
    TimeKeeper::Clocks clocks;
    clocks.counter = [] { return clockNs; };
    clocks.frequency = 1000000000;
    clocks.milliseconds = [] { return static_cast<uint32_t>(clockNs / 1000000); };
    engine->pTimeKeeper = new TimeKeeper(clocks);
    engine->pOvxNetwork = new OvxNetwork();
    ErrorManager::setExitHook(crashOnFatal);
    NetRole::frameDelta = fixedStep;
    NetHost::consoleLine = quiet;
}

void attach(NetHost& host)
{
    host.connection = new NetConnection(NetAddress(NetAddress::LOCALHOST, 0));
    host.bOwnsConnection = true;
}

void advance(double seconds)
{
    clockNs += static_cast<int64_t>(seconds * 1e9);
}

// The host under test with its peer joined (or asking), the peer's
// identity fixed.
struct Setup {
    std::unique_ptr<NetHost> host;
    std::unique_ptr<NetHost> peer;
    NetRole* role = nullptr;
    std::vector<std::vector<uint8_t>> answer; // an asking client's ACCEPT

    explicit Setup(uint8_t mode)
    {
        const bool bServer = mode & 1;
        const bool bRole = mode & 2;
        const bool bAsking = !bServer && (mode & 4);
        if (bRole) {
            if (bServer) {
                auto* s = new FuzzServer;
                attach(*s);
                s->start();
                role = s;
                host.reset(s);
            } else {
                auto* c = new FuzzClient;
                attach(*c);
                role = c;
                host.reset(c);
            }
        } else {
            host = std::make_unique<NetHost>(0, bServer, L"PV7Emberfeast", 4.17, L"fuzz");
            host->maxNodes = bServer ? 4 : 1;
            attach(*host);
        }
        peer = std::make_unique<NetHost>(0, !bServer, L"PV7Emberfeast", 4.17, L"peer");
        peer->maxNodes = bServer ? 1 : 4;
        attach(*peer);
        if (bServer) {
            host->hostUID = HOST_UID;
            peer->sendConnect(host->connection->address);
            serviceHost();
            peer->receiveAll();
        } else {
            peer->hostUID = PEER_UID;
            host->sendConnect(peer->connection->address);
            peer->receiveAll();
            if (bAsking) {
                // The answer is kept aside: only the input reaches the host.
                Packet p(Packet::NETWORK, 0);
                while (ovx->pOvxNetwork->dequeueEmulatedPacket(host->connection->address, p))
                    answer.emplace_back(p.data(), p.data() + p.contentLength());
            } else {
                serviceHost();
            }
        }
        if (Node* node = host->firstNode()) {
            node->nodeUID = PEER_UID;
            if (!bServer)
                host->hostUID = HOST_UID;
        }
        if (Node* node = peer->firstNode()) {
            node->nodeUID = HOST_UID;
            peer->hostUID = PEER_UID;
        }
    }
    ~Setup()
    {
        peer.reset();
        NetRole::Scope none(nullptr);
        host.reset();
    }
    void serviceHost()
    {
        if (role) {
            advance(0.01);
            role->tick(0, 0);
        } else {
            host->receiveAll();
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    setUpOnce();
    if (size == 0)
        return 0;
    privateRandomSeed = 1;
    Setup setup(data[0]);
    NetHost& host = *setup.host;
    const NetAddress target = host.connection->address;
    const NetAddress peerAddress = setup.peer->connection->address;
    uint16_t freshPort = 40000;
    Packet message(Packet::NETWORK, 0);
    for (const auto& [control, bytes] : messagesOf(data, size, 1, true)) {
        advance(0.01 * (control >> 2));
        NetAddress source = peerAddress;
        switch (control & 3) {
        case 1:
            source.port = static_cast<uint16_t>(source.port + 1);
            break;
        case 2:
            source.ip = 0x7F000002;
            break;
        case 3:
            source.port = freshPort++;
            break;
        default:
            break;
        }
        ovx->pOvxNetwork->queueEmulatedPacket(bytes.data(), static_cast<int>(bytes.size()), source, target);
        setup.serviceHost();
        // The host speaks too: acknowledgements, resend requests, resends.
        if (!setup.role) {
            message.resetForWriting();
            host.sendToAll(message);
        }
    }
    // Whatever the host sent is dropped with the queue's next dequeue.
    Packet drain(Packet::NETWORK, 0);
    while (ovx->pOvxNetwork->dequeueEmulatedPacket(peerAddress, drain)) {
    }
    return 0;
}

namespace {

// The control byte of every datagram of a seed: from the peer, 10 ms later.
constexpr int SEED_CONTROL = 1 << 2;

// What the peer says to the host in a session: messages of several sizes,
// one arriving twice and one late, then a DISCONNECT.
std::vector<std::vector<uint8_t>> sessionFromPeer(uint8_t mode)
{
    Setup setup(mode);
    std::vector<std::vector<uint8_t>> out;
    const NetAddress target = setup.host->connection->address;
    Packet drain(Packet::NETWORK, 0);
    while (ovx->pOvxNetwork->dequeueEmulatedPacket(target, drain)) {
    }
    Node* node = setup.peer->firstNode();
    if (!node)
        return out;
    for (int n : {0, 5, 600, 1100, 12}) {
        Packet m(Packet::NETWORK, 0);
        std::vector<uint8_t> bytes(static_cast<size_t>(n), 0x41);
        m.doBytes(bytes.data(), n);
        setup.peer->sendToNode(m, node);
    }
    Packet p(Packet::NETWORK, 0);
    while (ovx->pOvxNetwork->dequeueEmulatedPacket(target, p))
        out.emplace_back(p.data(), p.data() + p.contentLength());
    if (out.size() > 3) {
        out.push_back(out[1]);
        std::swap(out[2], out[3]);
    }
    Packet bye(Packet::NETWORK, 16);
    uint32_t marker = NetHost::SPECIAL_MARKER;
    int32_t type = NetHost::DISCONNECT;
    uint32_t uid = PEER_UID;
    bye.doInt32(marker);
    bye.doInt32(type);
    bye.doInt32(uid);
    out.emplace_back(bye.data(), bye.data() + bye.contentLength());
    return out;
}

std::vector<uint8_t> connectFrom(const std::wstring& product, double version, const std::wstring& name)
{
    Packet p(Packet::NETWORK, 64);
    uint32_t marker = NetHost::SPECIAL_MARKER;
    int32_t type = NetHost::CONNECT;
    std::wstring pr = product;
    std::wstring nm = name;
    p.doInt32(marker);
    p.doInt32(type);
    p.doUString(pr, 32);
    p.doDoubleAsFloat(version);
    p.doUString(nm, 16);
    return std::vector<uint8_t>(p.data(), p.data() + p.contentLength());
}

void writeSeeds(const std::string& folder)
{
    setUpOnce();
    for (uint8_t mode : {0, 1, 2, 3})
        writeSeed(folder, "seed-session-" + std::to_string(mode), {mode}, sessionFromPeer(mode), SEED_CONTROL);
    writeSeed(folder, "seed-connects", {1},
              {connectFrom(L"PV7Emberfeast", 4.17, L"Ann"), connectFrom(L"Other", 4.17, L"Bob"),
               connectFrom(L"PV7Emberfeast", 4.15, L"Cy")},
              SEED_CONTROL);
    for (uint8_t mode : {4, 6}) {
        Setup setup(mode);
        writeSeed(folder, "seed-asking-" + std::to_string(mode), {mode}, setup.answer, SEED_CONTROL);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (const char* folder = std::getenv("PV7_FUZZ_SEEDS"))
        writeSeeds(folder);
    return 0;
}
