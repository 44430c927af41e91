#pragma once
// A server and its players' clients (and, when a bench adds one, a late
// joiner) in one process with the real root on a fake clock at 60 frames a
// second, every catalogue sheet blank (48 frames each: nothing is drawn,
// every frame index a script passes resolves). The wave benches measure on
// it. BenchStage is what every such session stands on, whatever carries its
// roles' traffic.
#include "support/EngineClock.h"

#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/net/NetRole.h"
#include "engine/present/Quad.h"
#include "engine/present/Texture.h"
#include "game/app/ResourceCatalogue.h"
#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/Wave.h"
#include "game/objects/GameObject.h"
#include "support/GameSession.h"
#include "support/NetTestWorld.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The engine stand-in, the stand-in scenes and the blank sheets.
struct BenchStage {
    GameEngineStandIn engine;
    StandInScenes standIns; // the benches link no scenes; the mission's opening ends at once
    ResourceManager resources;
    std::vector<std::unique_ptr<Texture>> sheets;

    BenchStage()
    {
        testFrameStep = 1.0 / 60.0;
        engine.engine.pResourceManager = &resources;
        for (size_t i = 0; i < catalogue::NUM_TEXTURES; ++i) {
            sheets.push_back(std::make_unique<Texture>(64, 64, 0));
            for (int f = 1; f < 48; ++f) {
                auto* frame = new Quad();
                frame->texture = sheets.back().get();
                frame->setSize(64.0f, 64.0f);
                sheets.back()->skins.push_back(frame);
            }
            sheets.back()->registerSprites(resources, catalogue::TEXTURES[i].name);
        }
    }
    // The engine's part of a frame: its clock and frame number step.
    void stepClock() { stepEngineClock(engine); }
};

inline GameController& benchController(NetRole& server)
{
    return *static_cast<MyRootObject*>(server.root)->getController();
}
// The campaign stays in its state: its countdown is stopped (clients never
// count down: the server's is the one to stop).
inline void holdCampaign(NetRole& server)
{
    GameController& gc = benchController(server);
    gc.stateLeft = 0.0;
    gc.stateGoto = gc.OvxBase::state;
}
// The campaign makes the wave in the server's next frame.
inline void orderWave(NetRole& server, int number)
{
    NetRole::Scope scope(&server);
    benchController(server).setWave(number);
    benchController(server).setState(GameController::STATE_WAVE_CREATION, 0.0);
}
// After the frame that made it: the wave, its countdown held.
inline Wave* heldWave(NetRole& server)
{
    holdCampaign(server);
    return dynamic_cast<Wave*>(benchController(server).currentWave.target);
}

// Server code: the gift a wave's start leaves goes far below the field, so
// that no ship catches it (the benches play with the first weapon).
inline void dropGifts(NetRole& server)
{
    NetRole::Scope scope(&server);
    if (OvxBase* gifts = benchController(server).getLayer(GameControllerFace::LAYER_WORLD))
        for (BasicLink* c = gifts->firstChild; c; c = c->next)
            if (auto* g = dynamic_cast<GameObject*>(static_cast<OvxBase*>(c)))
                g->position.y = -100000.0f;
}

// Server code: the held wave's gift out of reach, then its script run.
inline void launchWave(NetRole& server, Wave& wave)
{
    dropGifts(server);
    NetRole::Scope scope(&server);
    wave.createWave();
}

struct WaveBenchSession : BenchStage {
    PipeServer server;
    PipeClient client;                               // the first player's
    std::vector<std::unique_ptr<PipeClient>> others; // the other players', from the second on
    std::unique_ptr<PipeClient> joiner;              // a client that joins late
    size_t bytesToClient = 0;                        // sent to every client since a bench reset it
    size_t lastFrameBytes = 0;                       // sent to every client in the last frame
    // The datagrams the transport would cut them into (n / 512 + 1 for a
    // payload of n bytes).
    size_t lastFrameDatagrams = 0;
    bool bRecording = false;

    // `players` clients join at once (host ids 0x101 up). `netTick` is every
    // role's network tick in seconds: 1 ms in a game on one machine (a tick
    // every frame), 50 ms in a network game. With a `recording` named, the
    // first player's client records every payload it takes into that file,
    // from before it joins (the header holds the generator's starting
    // state); bRecording tells whether the file could be written.
    explicit WaveBenchSession(int players = 1, double netTick = 0.001, const std::wstring& recording = std::wstring())
        : server(netTick), client(netTick)
    {
        server.start(new MyRootObject);
        // The campaign waits in its first state: each bench makes its wave.
        holdCampaign(server);
        client.hostUID = 0x101u;
        client.playerName = L"P";
        if (!recording.empty())
            bRecording = client.startRecording(recording);
        server.connect(client);
        for (int i = 1; i < players; ++i) {
            others.push_back(std::make_unique<PipeClient>(netTick));
            others.back()->hostUID = 0x101u + static_cast<uint32_t>(i);
            others.back()->playerName = L"P";
            server.connect(*others.back());
        }
        for (int f = 0; f < 3; ++f)
            frame();
    }
    int players() const { return 1 + static_cast<int>(others.size()); }
    void frame()
    {
        stepClock();
        serverTurn();
        clientsTurn();
    }
    // A frame's halves: between them the payloads the server sent wait on
    // the links.
    void serverTurn()
    {
        server.tick(0, 0);
        lastFrameBytes = 0;
        lastFrameDatagrams = 0;
        for (const auto& link : server.links)
            for (const Bytes& payload : link->toClient) {
                lastFrameBytes += payload.size();
                lastFrameDatagrams += payload.size() / NetHost::MAX_FRAGMENT + 1;
            }
        bytesToClient += lastFrameBytes;
    }
    void clientsTurn()
    {
        client.tick(0, 0);
        for (const auto& other : others)
            other->tick(0, 0);
        if (joiner)
            joiner->tick(0, 0);
    }
    GameController& controller() { return benchController(server); }
    // The campaign makes the wave and starts it; its countdown is held.
    Wave* makeWave(int number)
    {
        orderWave(server, number);
        frame();
        return heldWave(server);
    }
    void build(Wave* wave)
    {
        {
            NetRole::Scope scope(&server);
            wave->createWave();
        }
        frame();
    }
    void clear(Wave* wave)
    {
        {
            NetRole::Scope scope(&server);
            wave->clearPlayfield();
        }
        frame();
    }
};
