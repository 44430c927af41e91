// Wave 96 on a server and a client in one process: a frame while its first
// squad (four trains, 40 cars) runs round the centre, and the bytes the
// server sends the client for it (the counter: bytes a second at 60 frames
// a second). Compare with the wave 0 yardstick (WaveBench) within one run.
#include "WaveBenchMeasures.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int TRAINS_WAVE = 96;
constexpr int SQUAD_RUNNING = 4 * 60;  // frames: every car has left its parking place
constexpr int SQUAD_FRAMES = 15 * 60;  // frames measured before the wave is built anew

using Session = WaveBenchSession;

// The formation, then frames until the first squad's cars all run.
void buildRunning(Session& s, Wave* wave)
{
    s.clear(wave);
    s.build(wave);
    for (int i = 1; i < SQUAD_RUNNING; ++i)
        s.frame();
}

void BM_DroidTrainsFrame(benchmark::State& state)
{
    Session s;
    Wave* wave = makeWaveOrSkip(state, s, TRAINS_WAVE);
    if (!wave)
        return;
    buildRunning(s, wave);
    int frames = 0;
    size_t bytes = 0;
    int64_t measured = 0;
    for (auto _ : state) {
        if (++frames > SQUAD_FRAMES) {
            state.PauseTiming();
            buildRunning(s, wave);
            frames = 1;
            state.ResumeTiming();
        }
        s.frame();
        bytes += s.lastFrameBytes;
        ++measured;
    }
    state.counters["bytes_per_second"] =
        benchmark::Counter(measured ? static_cast<double>(bytes) / static_cast<double>(measured) * 60.0 : 0.0);
}
BENCHMARK(BM_DroidTrainsFrame)->Unit(benchmark::kMicrosecond);

} // namespace
