#pragma once
// A server and a client (and, when a bench adds one, a late joiner) in one
// process with the real root on a fake clock at 60 frames a second, every
// catalogue sheet blank (48 frames each: nothing is drawn, every frame index
// a script passes resolves). The wave benches measure on it.
#include "engine/core/Ovx.h"
#include "engine/core/ResourceManager.h"
#include "engine/net/NetRole.h"
#include "engine/present/Quad.h"
#include "engine/present/Texture.h"
#include "game/app/ResourceCatalogue.h"
#include "game/flow/GameController.h"
#include "game/flow/MyRootObject.h"
#include "game/flow/Wave.h"
#include "support/GameSession.h"
#include "support/NetTestWorld.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct WaveBenchSession {
    GameEngineStandIn engine;
    StandInScenes standIns; // the benches link no scenes; the mission's opening ends at once
    ResourceManager resources;
    std::vector<std::unique_ptr<Texture>> sheets;
    PipeServer server;
    PipeClient client;
    std::unique_ptr<PipeClient> joiner; // a client that joins late
    size_t bytesToClient = 0;           // sent to every client since a bench reset it
    size_t lastFrameBytes = 0;          // sent to every client in the last frame
    bool bRecording = false;

    // With a file named, the client records every payload it takes into it,
    // from before it joins (the header holds the generator's starting state);
    // bRecording tells whether the file could be written.
    explicit WaveBenchSession(const std::wstring& recording = std::wstring())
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
        server.start(new MyRootObject);
        {
            // The campaign waits in its first state: each bench makes its wave.
            GameController& gc = controller();
            gc.stateLeft = 0.0;
            gc.stateGoto = gc.OvxBase::state;
        }
        client.hostUID = 0x101u;
        client.playerName = L"P";
        if (!recording.empty())
            bRecording = client.startRecording(recording);
        server.connect(client);
        for (int f = 0; f < 3; ++f)
            frame();
    }
    void frame()
    {
        engine.clock.advance(testFrameStep);
        engine.engine.timer.previousTick = engine.engine.timer.lastTick;
        engine.engine.timer.lastTick = engine.clock.now;
        ++engine.engine.frameNumber;
        server.tick(0, 0);
        lastFrameBytes = 0;
        for (const auto& link : server.links)
            for (const Bytes& payload : link->toClient)
                lastFrameBytes += payload.size();
        bytesToClient += lastFrameBytes;
        client.tick(0, 0);
        if (joiner)
            joiner->tick(0, 0);
    }
    GameController& controller() { return *static_cast<MyRootObject*>(server.root)->getController(); }
    // The campaign makes the wave and starts it; its countdown is held.
    Wave* makeWave(int number)
    {
        {
            NetRole::Scope scope(&server);
            controller().setWave(number);
            controller().setState(GameController::STATE_WAVE_CREATION, 0.0);
        }
        frame();
        GameController& gc = controller();
        gc.stateLeft = 0.0;
        gc.stateGoto = gc.OvxBase::state;
        return dynamic_cast<Wave*>(gc.currentWave.target);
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
