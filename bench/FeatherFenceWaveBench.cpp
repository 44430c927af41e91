// Waves 35 (the feather ambush: up to 200 objects drifting in) and 85 (the
// fence grid: 44 shooting chickens and up to 58 fences) on a server and a
// client in one process: each iteration makes the wave, runs its script
// and flies its first ten seconds. Reported: the cost of a frame of both
// roles and the bytes a second the server sends its client. Compare within
// one run (wave 0's bench in WaveBench.cpp is the yardstick).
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

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int FRAMES = 600; // ten seconds of play

struct Session {
    GameEngineStandIn engine;
    ResourceManager resources; // blank sheets: nothing is drawn
    std::vector<std::unique_ptr<Texture>> sheets;
    PipeServer server;
    PipeClient client;
    size_t bytesToClient = 0;

    Session()
    {
        testFrameStep = 1.0 / 60.0;
        engine.engine.pResourceManager = &resources;
        for (size_t i = 0; i < catalogue::NUM_TEXTURES; ++i) {
            sheets.push_back(std::make_unique<Texture>(64, 64, 0));
            for (int f = 1; f < 16; ++f) {
                auto* frame = new Quad();
                frame->texture = sheets.back().get();
                frame->setSize(64.0f, 64.0f);
                sheets.back()->skins.push_back(frame);
            }
            sheets.back()->registerSprites(resources, catalogue::TEXTURES[i].name);
        }
        server.start(new MyRootObject);
        client.hostUID = 0x101u;
        client.playerName = L"P";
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
        for (const auto& link : server.links)
            for (const Bytes& b : link->toClient)
                bytesToClient += b.size();
        client.tick(0, 0);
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
};

void BM_WavePlay(benchmark::State& state)
{
    const int number = static_cast<int>(state.range(0));
    double seconds = 0.0;
    size_t bytes = 0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Session s;
        Wave* wave = s.makeWave(number);
        if (!wave) {
            state.SkipWithError("the wave has no class");
            return;
        }
        {
            NetRole::Scope scope(&s.server);
            // The bench links no weapon kinds: the gift must not be caught.
            if (OvxBase* gifts = s.controller().getLayer(GameControllerFace::LAYER_WORLD))
                for (BasicLink* c = gifts->firstChild; c; c = c->next)
                    if (auto* g = dynamic_cast<GameObject*>(static_cast<OvxBase*>(c)))
                        g->position.y = -100000.0f;
            wave->createWave();
        }
        s.bytesToClient = 0;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        for (int f = 0; f < FRAMES; ++f)
            s.frame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        bytes += s.bytesToClient;
        frames += FRAMES;
    }
    if (frames > 0) {
        state.counters["us_per_frame"] = seconds * 1e6 / frames;
        state.counters["bytes_per_s_per_client"] = static_cast<double>(bytes) / (frames * testFrameStep);
    }
}
BENCHMARK(BM_WavePlay)->Arg(35)->Arg(85)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
