#pragma once
// A server and four clients in one process with the real root on the
// engine stand-in's fake clock at 60 frames a second, each client's player
// joined. The benches of enemies among four ships stand on it.
#include "support/EngineClock.h"

#include "engine/core/OvxBase.h"
#include "engine/net/NetRole.h"
#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerObject.h"
#include "support/NetTestWorld.h"

#include <array>
#include <cmath>
#include <cstdint>

struct FourPlayerSession {
    static constexpr int NUM_CLIENTS = 4;
    GameEngineStandIn engine;
    StandInScenes standIns; // the benches link no scenes; the mission's opening ends at once
    PipeServer server;
    std::array<PipeClient, NUM_CLIENTS> clients;

    // The clients join one by one (host ids 0x101 up), three frames apart.
    FourPlayerSession()
    {
        testFrameStep = 1.0 / 60.0;
        server.start(new MyRootObject);
        for (int i = 0; i < NUM_CLIENTS; ++i) {
            clients[static_cast<size_t>(i)].hostUID = 0x101u + static_cast<uint32_t>(i);
            clients[static_cast<size_t>(i)].playerName = L"P";
            server.connect(clients[static_cast<size_t>(i)]);
            for (int f = 0; f < 3; ++f)
                frame();
        }
    }
    // A frame: the clock, the server's turn, then each client's.
    void frame()
    {
        advance();
        server.tick(0, 0);
        clientTurns();
    }
    void advance() { stepEngineClock(engine); }
    void clientTurns()
    {
        for (PipeClient& c : clients)
            c.tick(0, 0);
    }
    GameController& controller() { return *static_cast<MyRootObject*>(server.root)->getController(); }
    // The server's first ship; null before any has warped in.
    PlayerObject* firstShip()
    {
        PlayerObject* ship = nullptr;
        for (BasicLink* c = controller().getLayer(GameControllerFace::LAYER_SHIP)->firstChild; c && !ship; c = c->next)
            ship = dynamic_cast<PlayerObject*>(static_cast<OvxBase*>(c));
        return ship;
    }
    // Server code: every ship sweeps from side to side low on the field,
    // each on its own phase of the sweep at `frameCount`.
    void sweepShips(int frameCount)
    {
        NetRole::Scope scope(&server);
        int i = 0;
        for (BasicLink* c = controller().getLayer(GameControllerFace::LAYER_SHIP)->firstChild; c; c = c->next, ++i)
            if (auto* ship = dynamic_cast<PlayerObject*>(static_cast<OvxBase*>(c)))
                if (PlayerInfo* p = ship->getPlayer()) {
                    p->inputTarget[0] = 1000.0f * std::sin(0.01f * static_cast<float>(frameCount + 40 * i));
                    p->inputTarget[1] = -400.0f;
                }
    }
};
