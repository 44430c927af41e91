// Wave 0 on a server and a client in one process: the cost of its script
// (the server's createWave and the client's frame that carries it, where
// the client builds the same 180 objects) and of one frame while the flag
// flies. The yardstick for the heavier waves: compare within one run.
#include "WaveBenchMeasures.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using Session = WaveBenchSession;

void BM_WaveZeroScript(benchmark::State& state)
{
    measureWaveScript(state, 0, "wave 0 has no class");
}
BENCHMARK(BM_WaveZeroScript)->Unit(benchmark::kMicrosecond);

void BM_WaveZeroFrame(benchmark::State& state)
{
    Session s;
    Wave* wave = waveOrSkip(s, state, 0, "wave 0 has no class");
    if (!wave)
        return;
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
    measureWaveScript(state, 82, "wave 82 has no class");
}
BENCHMARK(BM_Wave82Script)->Unit(benchmark::kMillisecond);

void BM_Wave82Frame(benchmark::State& state)
{
    Session s;
    Wave* wave = waveOrSkip(s, state, 82, "wave 82 has no class");
    if (!wave)
        return;
    s.build(wave);
    for (int i = 0; i < 180; ++i) // the entries end, the dance begins
        s.frame();
    const int64_t before = static_cast<int64_t>(s.bytesToClient);
    int64_t frames = 0;
    for (auto _ : state) {
        s.frame();
        ++frames;
    }
    state.counters["bytes_per_second_per_client"] =
        static_cast<double>(static_cast<int64_t>(s.bytesToClient) - before) / (static_cast<double>(frames) * testFrameStep);
}
BENCHMARK(BM_Wave82Frame)->Unit(benchmark::kMicrosecond);

void BM_Wave82JoinerCopy(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Session s;
        Wave* wave = waveOrSkip(s, state, 82, "wave 82 has no class");
        if (!wave)
            return;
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
