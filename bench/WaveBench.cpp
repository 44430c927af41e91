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
    measureWaveScript(state, 0);
}
BENCHMARK(BM_WaveZeroScript)->Unit(benchmark::kMicrosecond);

void BM_WaveZeroFrame(benchmark::State& state)
{
    measureWaveFrame(state, 0, 300); // the chicks settle into the flag
}
BENCHMARK(BM_WaveZeroFrame)->Unit(benchmark::kMicrosecond);

// Wave 82, the heaviest square dance (128 dancers, 1,152 legs): the script's
// spike on the server and the client that builds the same, one frame while
// all 128 dance (with the bytes a second the server sends the client: every
// corner change starts and requeues legs), and the copy a client joining
// mid-dance receives.
void BM_Wave82Script(benchmark::State& state)
{
    measureWaveScript(state, 82);
}
BENCHMARK(BM_Wave82Script)->Unit(benchmark::kMillisecond);

void BM_Wave82Frame(benchmark::State& state)
{
    measureWaveFrame(state, 82, 180, "bytes_per_second_per_client"); // the entries end, the dance begins
}
BENCHMARK(BM_Wave82Frame)->Unit(benchmark::kMicrosecond);

void BM_Wave82JoinerCopy(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Session s;
        Wave* wave = makeWaveOrSkip(state, s, 82);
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
