#pragma once
// A server with the game's root and four clients in one process on a fake
// clock at 60 frames a second, each client joined in turn (three frames
// each), for the benches of busy enemy waves.
#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "support/EngineClock.h"
#include "support/GameSession.h"
#include "support/NetTestWorld.h"

#include <array>
#include <cstddef>
#include <cstdint>

struct FourClientSession {
    static constexpr int NUM_CLIENTS = 4;

    GameEngineStandIn engine;
    PipeServer server;
    std::array<PipeClient, NUM_CLIENTS> clients;

    FourClientSession()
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
    // The engine's part of a frame.
    void advance() { stepEngineClock(engine); }
    void clientTurns()
    {
        for (PipeClient& c : clients)
            c.tick(0, 0);
    }
    // A whole frame: the engine's part, the server's turn, each client's.
    void frame()
    {
        advance();
        server.tick(0, 0);
        clientTurns();
    }
    GameController& controller() { return *static_cast<MyRootObject*>(server.root)->getController(); }
};
