// Wave 0 on a server and a client in one process: the cost of its script
// (the server's createWave and the client's frame that carries it, where
// the client builds the same 180 objects) and of one frame while the flag
// flies. The yardstick for the heavier waves: compare within one run.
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

struct Session {
    GameEngineStandIn engine;
    ResourceManager resources; // blank sheets: nothing is drawn
    std::vector<std::unique_ptr<Texture>> sheets;
    PipeServer server;
    PipeClient client;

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
        client.tick(0, 0);
    }
    GameController& controller() { return *static_cast<MyRootObject*>(server.root)->getController(); }
    // The campaign makes wave 0 and starts it; its countdown is held.
    Wave* makeWaveZero()
    {
        {
            NetRole::Scope scope(&server);
            controller().setWave(0);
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

void BM_WaveZeroScript(benchmark::State& state)
{
    Session s;
    Wave* wave = s.makeWaveZero();
    if (!wave) {
        state.SkipWithError("wave 0 has no class");
        return;
    }
    for (auto _ : state) {
        s.build(wave);
        state.PauseTiming();
        s.clear(wave);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WaveZeroScript)->Unit(benchmark::kMicrosecond);

void BM_WaveZeroFrame(benchmark::State& state)
{
    Session s;
    Wave* wave = s.makeWaveZero();
    if (!wave) {
        state.SkipWithError("wave 0 has no class");
        return;
    }
    s.build(wave);
    for (int i = 0; i < 300; ++i) // the chicks settle into the flag
        s.frame();
    for (auto _ : state)
        s.frame();
}
BENCHMARK(BM_WaveZeroFrame)->Unit(benchmark::kMicrosecond);

} // namespace
