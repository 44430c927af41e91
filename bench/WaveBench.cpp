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

#include <cstdint>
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
        for (const auto& link : server.links)
            for (const Bytes& payload : link->toClient)
                sentBytes += static_cast<int64_t>(payload.size());
        client.tick(0, 0);
        if (joiner)
            joiner->tick(0, 0);
    }
    int64_t sentBytes = 0;            // to every client since the start
    std::unique_ptr<PipeClient> joiner; // a client that joins late
    GameController& controller() { return *static_cast<MyRootObject*>(server.root)->getController(); }
    // The campaign makes wave 0 and starts it; its countdown is held.
    Wave* makeWaveZero() { return makeWave(0); }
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

// Wave 82, the heaviest square dance (128 dancers, 1,152 legs): the script's
// spike on the server and the client that builds the same, one frame while
// all 128 dance (with the bytes a second the server sends the client: every
// corner change starts and requeues legs), and the copy a client joining
// mid-dance receives.
void BM_Wave82Script(benchmark::State& state)
{
    Session s;
    Wave* wave = s.makeWave(82);
    if (!wave) {
        state.SkipWithError("wave 82 has no class");
        return;
    }
    for (auto _ : state) {
        s.build(wave);
        state.PauseTiming();
        s.clear(wave);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Wave82Script)->Unit(benchmark::kMillisecond);

void BM_Wave82Frame(benchmark::State& state)
{
    Session s;
    Wave* wave = s.makeWave(82);
    if (!wave) {
        state.SkipWithError("wave 82 has no class");
        return;
    }
    s.build(wave);
    for (int i = 0; i < 180; ++i) // the entries end, the dance begins
        s.frame();
    const int64_t before = s.sentBytes;
    int64_t frames = 0;
    for (auto _ : state) {
        s.frame();
        ++frames;
    }
    state.counters["bytes_per_second_per_client"] =
        static_cast<double>(s.sentBytes - before) / (static_cast<double>(frames) * testFrameStep);
}
BENCHMARK(BM_Wave82Frame)->Unit(benchmark::kMicrosecond);

void BM_Wave82JoinerCopy(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Session s;
        Wave* wave = s.makeWave(82);
        if (!wave) {
            state.SkipWithError("wave 82 has no class");
            return;
        }
        s.build(wave);
        for (int i = 0; i < 240; ++i)
            s.frame();
        s.joiner = std::make_unique<PipeClient>();
        s.joiner->hostUID = 0x102u;
        s.joiner->playerName = L"Q";
        PipeLink& link = s.server.connect(*s.joiner);
        // The copy: what the new link carries in the frames that admit it.
        int64_t copy = 0;
        state.ResumeTiming();
        for (int i = 0; i < 3; ++i) {
            s.engine.clock.advance(testFrameStep);
            s.server.tick(0, 0);
            for (const Bytes& payload : link.toClient)
                copy += static_cast<int64_t>(payload.size());
            s.client.tick(0, 0);
            s.joiner->tick(0, 0);
        }
        state.PauseTiming();
        state.counters["copy_bytes"] = static_cast<double>(copy);
        s.joiner.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Wave82JoinerCopy)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
