// Wave 96 on a server and a client in one process: a frame while its first
// squad (four trains, 40 cars) runs round the centre, and the bytes the
// server sends the client for it (the counter: bytes a second at 60 frames
// a second). Compare with the wave 0 yardstick (WaveBench) within one run.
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

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int TRAINS_WAVE = 96;
constexpr int SQUAD_RUNNING = 4 * 60;  // frames: every car has left its parking place
constexpr int SQUAD_FRAMES = 15 * 60;  // frames measured before the wave is built anew

struct Session {
    GameEngineStandIn engine;
    ResourceManager resources; // blank sheets: nothing is drawn
    std::vector<std::unique_ptr<Texture>> sheets;
    PipeServer server;
    PipeClient client;
    size_t bytesToClient = 0; // sent by the server in the last frame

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
        bytesToClient = 0;
        for (const auto& link : server.links)
            for (const Bytes& b : link->toClient)
                bytesToClient += b.size();
        client.tick(0, 0);
    }
    GameController& controller() { return *static_cast<MyRootObject*>(server.root)->getController(); }
    // The campaign makes the wave and starts it; its countdown is held.
    Wave* makeWave()
    {
        {
            NetRole::Scope scope(&server);
            controller().setWave(TRAINS_WAVE);
            controller().setState(GameController::STATE_WAVE_CREATION, 0.0);
        }
        frame();
        GameController& gc = controller();
        gc.stateLeft = 0.0;
        gc.stateGoto = gc.OvxBase::state;
        return dynamic_cast<Wave*>(gc.currentWave.target);
    }
    // The formation, then frames until the first squad's cars all run.
    void build(Wave* wave)
    {
        {
            NetRole::Scope scope(&server);
            wave->clearPlayfield();
        }
        frame();
        {
            NetRole::Scope scope(&server);
            wave->createWave();
        }
        for (int i = 0; i < SQUAD_RUNNING; ++i)
            frame();
    }
};

void BM_DroidTrainsFrame(benchmark::State& state)
{
    Session s;
    Wave* wave = s.makeWave();
    if (!wave) {
        state.SkipWithError("wave 96 has no class");
        return;
    }
    s.build(wave);
    int frames = 0;
    size_t bytes = 0;
    int64_t measured = 0;
    for (auto _ : state) {
        if (++frames > SQUAD_FRAMES) {
            state.PauseTiming();
            s.build(wave);
            frames = 1;
            state.ResumeTiming();
        }
        s.frame();
        bytes += s.bytesToClient;
        ++measured;
    }
    state.counters["bytes_per_second"] =
        benchmark::Counter(measured ? static_cast<double>(bytes) / static_cast<double>(measured) * 60.0 : 0.0);
}
BENCHMARK(BM_DroidTrainsFrame)->Unit(benchmark::kMicrosecond);

} // namespace
