#pragma once
// The measuring loops the wave benches share, each on a session of its own.
#include "WaveBenchSession.h"

#include <benchmark/benchmark.h>

#include <cstdint>

// Wave `number` made on the session's server, or null with the benchmark
// skipped and `missing` as the reason.
inline Wave* waveOrSkip(WaveBenchSession& s, benchmark::State& state, int number, const char* missing)
{
    Wave* wave = s.makeWave(number);
    if (!wave)
        state.SkipWithError(missing);
    return wave;
}

// The script's cost: the server's createWave and the client's frame that
// builds the same formation; the formation is cleared outside the timing.
inline void measureWaveScript(benchmark::State& state, int number, const char* missing)
{
    WaveBenchSession s;
    Wave* wave = waveOrSkip(s, state, number, missing);
    if (!wave)
        return;
    for (auto _ : state) {
        s.build(wave);
        state.PauseTiming();
        s.clear(wave);
        state.ResumeTiming();
    }
}

// A frame's cost once the formation has flown in and settled (600 frames),
// and the bytes a second the server sends its client then.
inline void measureWaveFrame(benchmark::State& state, int number)
{
    WaveBenchSession s;
    Wave* wave = waveOrSkip(s, state, number, "the wave has no class");
    if (!wave)
        return;
    s.build(wave);
    for (int i = 0; i < 600; ++i)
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
