#pragma once
// The real application at its main menu with the engine's network service,
// for the tests that start games: frames of 20 ms, the net manager's log,
// and a stranger endpoint that asks a server to let it join.
#include "AppStartFixture.h"

#include "engine/core/MemoryIniFile.h"
#include "engine/net/Client.h"
#include "engine/net/NetConnection.h"
#include "engine/net/OvxNetwork.h"
#include "engine/net/RootObject.h"
#include "game/app/menu/MessageViewer.h"
#include "game/screens/net/ContextNetManager.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// An engine client that is none of the net manager's roles.
class StrangerClient : public Client {
public:
    StrangerClient() : Client(0, L"PV7Emberfeast", 4.17, L"stranger", 0.001) {}
    RootObject* createRootObject() override { return new RootObject; }
};

struct NetManagerFixture : AppStartFixture {
    std::unique_ptr<OvxNetwork> network;
    ContextMainMenu* menu = nullptr;

    void SetUp() override
    {
        AppStartFixture::SetUp();
        network = std::make_unique<OvxNetwork>();
        engine.pOvxNetwork = network.get();
        menu = reachMainMenu();
        ASSERT_NE(menu, nullptr);
    }
    void TearDown() override
    {
        global = nullptr;
        app.reset();
        engine.pOvxNetwork = nullptr;
        network.reset();
        ContextNetManager::lanSearchAddress = NetAddress(0xFFFFFFFFu, ContextNetManager::LAN_PORT);
        ContextNetManager::lanServerPort = ContextNetManager::LAN_PORT;
        AppStartFixture::TearDown();
    }

    ContextNetManager* manager() const { return ContextNetManager::current(); }
    // A net manager of that game type pushed over the menu, as Save the
    // World pushes its own.
    ContextNetManager* push(int gametype)
    {
        auto* m = new ContextNetManager(*app, gametype, false, false);
        app->contextManager->pushContext(m);
        return m;
    }
    // Frames of `seconds` until `done` or the limit; true when done.
    bool runUntil(const std::function<bool()>& done, int limit = 500, double seconds = 0.02)
    {
        for (int i = 0; i < limit; ++i) {
            if (done())
                return true;
            run(*app, seconds);
        }
        return done();
    }
    bool reaches(int state, int limit = 500)
    {
        return runUntil([&] { return manager() && manager()->state == state; }, limit);
    }
    // The net manager's log lines, oldest first.
    std::vector<std::wstring> shownLog() const
    {
        std::vector<std::wstring> out;
        if (ContextNetManager* m = manager())
            out.assign(m->messageViewer->lines.begin(), m->messageViewer->lines.end());
        return out;
    }
    bool logged(const std::wstring& line) const
    {
        for (const std::wstring& l : logLines())
            if (l.find(line) != std::wstring::npos)
                return true;
        return false;
    }
    // A UDP port no socket of this machine holds right now (the system's
    // choice for a socket that closes again).
    static uint16_t freePort()
    {
        NetConnection probe(NetAddress(0, 0));
        return probe.address.port;
    }
    // A stranger on its own endpoint (emulated while the service emulates
    // 127.0.0.1) asking to join the server at that port for some frames.
    std::unique_ptr<StrangerClient> stranger(uint16_t serverPort, uint32_t ip = NetAddress::LOCALHOST)
    {
        NetRole::Scope scope(nullptr);
        auto c = std::make_unique<StrangerClient>();
        c->connection = new NetConnection(NetAddress(ip, 0));
        c->bOwnsConnection = true;
        c->start(NetAddress(NetAddress::LOCALHOST, serverPort));
        return c;
    }
};
