// Waves 105 and 113, the heaviest of their families, on a server and a
// client in one process: the script's cost (the server's createWave and the
// client's frame that builds the same formation), a frame's cost with the
// formation out, and the bytes a second the server sends its client then.
// Compare with bench_waves (wave 0) within one run.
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
            for (int f = 1; f < 48; ++f) {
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

void BM_WaveScript(benchmark::State& state)
{
    Session s;
    Wave* wave = s.makeWave(static_cast<int>(state.range(0)));
    if (!wave) {
        state.SkipWithError("the wave has no class");
        return;
    }
    for (auto _ : state) {
        s.build(wave);
        state.PauseTiming();
        s.clear(wave);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WaveScript)->Arg(105)->Arg(113)->Unit(benchmark::kMicrosecond);

void BM_WaveFrame(benchmark::State& state)
{
    Session s;
    Wave* wave = s.makeWave(static_cast<int>(state.range(0)));
    if (!wave) {
        state.SkipWithError("the wave has no class");
        return;
    }
    s.build(wave);
    for (int i = 0; i < 600; ++i) // the formation flies in and settles
        s.frame();
    s.bytesToClient = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        s.frame();
        ++frames;
    }
    state.counters["bytesPerSecondPerClient"] =
        frames > 0 ? static_cast<double>(s.bytesToClient) / (static_cast<double>(frames) * testFrameStep) : 0.0;
}
BENCHMARK(BM_WaveFrame)->Arg(105)->Arg(113)->Unit(benchmark::kMicrosecond);

} // namespace
