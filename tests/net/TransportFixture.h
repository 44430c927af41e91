#pragma once
// A bare engine with a configuration, a clock the test moves and the network
// service, for the transport tests. Console lines of the hosts are kept.
#include "support/NetTestWorld.h"
#include "engine/core/MemoryBlock.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/core/Ovx.h"
#include "engine/core/TimeKeeper.h"
#include "engine/net/Client.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetHost.h"
#include "engine/net/Node.h"
#include "engine/net/OvxNetwork.h"
#include "engine/net/Server.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

extern std::vector<std::wstring> consoleLines;
void keepConsoleLine(const std::wstring& line);

struct TransportFixture : ::testing::Test {
    FatalErrorHook fatal;
    Ovx engine;
    int64_t clockNs = 1000000000; // the engine clock starts at 1 s of counter time

    void SetUp() override
    {
        ovx = &engine;
        engine.pConfiguration = new MemoryIniFile(MemoryBlock());
        TimeKeeper::Clocks clocks;
        clocks.counter = [this] { return clockNs; };
        clocks.frequency = 1000000000;
        clocks.milliseconds = [this] { return static_cast<uint32_t>(clockNs / 1000000); };
        engine.pTimeKeeper = new TimeKeeper(clocks);
        engine.pOvxNetwork = new OvxNetwork();
        consoleLines.clear();
        NetHost::consoleLine = &keepConsoleLine;
        testFrameStep = 1.0 / 60.0;
    }

    void TearDown() override
    {
        delete engine.pOvxNetwork;
        engine.pOvxNetwork = nullptr;
        delete engine.pTimeKeeper;
        engine.pTimeKeeper = nullptr;
        delete engine.pConfiguration;
        engine.pConfiguration = nullptr;
        ovx = nullptr;
    }

    void advance(double seconds) { clockNs += static_cast<int64_t>(seconds * 1e9 + 0.5); }
    double now() { return engine.getTime(); }
    OvxNetwork& network() { return *engine.pOvxNetwork; }
};

// A bare host that keeps what reaches its hooks.
class ProbeHost : public NetHost {
public:
    ProbeHost(bool bServer, double version = 4.17, const std::wstring& name = L"probe",
              const std::wstring& product = L"PV7Emberfeast");
    void onConnect(Node* node) override { connected.push_back(node); }
    void onDisconnect(Node* node) override { disconnected.push_back(node); }
    void processPacket(Packet& message) override;
    void onRefused(const std::wstring& reason) override { refusals.push_back(reason); }

    std::vector<Node*> connected;
    std::vector<Node*> disconnected;
    std::vector<Bytes> messages;
    std::vector<Node*> sources;
    std::vector<std::wstring> refusals;
};

// A connection of its own for a host (emulated while the service emulates).
NetConnection* attachConnection(NetHost& host, uint32_t ip = NetAddress::LOCALHOST);

// The game roles of the test world.
class WorldServer : public Server {
public:
    explicit WorldServer(int maxPlayers = 4, double interval = 0.001)
        : Server(GAME_LOCAL, maxPlayers, L"PV7Emberfeast", 4.17, L"host", interval)
    {
    }
    RootObject* createRootObject() override { return new TestRoot; }
    // Runs as a peer joins, before any of its calls can arrive (a test that
    // polled after the frame could meet the join and a call in one frame).
    void onConnect(Node* node) override
    {
        Server::onConnect(node);
        if (onJoin)
            onJoin(node);
    }
    std::function<void(Node*)> onJoin;
};

class WorldClient : public Client {
public:
    explicit WorldClient(const std::wstring& name = L"guest", double interval = 0.001, int gameType = GAME_LOCAL)
        : Client(gameType, L"PV7Emberfeast", 4.17, name, interval)
    {
    }
    RootObject* createRootObject() override { return new TestRoot; }
};

// A datagram taken apart, as the tests look at it.
struct DatagramView {
    bool bSpecial = false;
    uint32_t uid = 0;
    int sequence = 0;
    uint8_t bits = 0; // the whole bit byte
    int ack = 0;
    int resend = 0;  // 0 when none
    int length = -1; // chunk length
    bool bSound = false;
};
DatagramView viewDatagram(const Bytes& bytes);

// Takes every datagram queued for `destination` out of the emulated queue,
// in order.
std::vector<Bytes> takeQueued(OvxNetwork& network, const NetAddress& destination, NetAddress* source = nullptr);
void putQueued(OvxNetwork& network, const Bytes& bytes, const NetAddress& source, const NetAddress& destination);
