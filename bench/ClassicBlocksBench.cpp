// Waves 25 (48 riders of one closed 24-knot path in the mixed style) and 80
// (nine anchors, 24 slot queues, the columns swooping in turn) on a server
// and a client in one process: the script's cost (the server's createWave
// and the client's frame that builds the same formation), a frame's cost
// with the formation out, and the bytes a second the server sends its
// client then.
// Compare with bench_waves (wave 0) within one run.
#include "WaveBenchSession.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using Session = WaveBenchSession;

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
BENCHMARK(BM_WaveScript)->Arg(25)->Arg(80)->Unit(benchmark::kMicrosecond);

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
BENCHMARK(BM_WaveFrame)->Arg(25)->Arg(80)->Unit(benchmark::kMicrosecond);

} // namespace
