#pragma once
// What the wave benches measure on a server and a client in one process.
#include "WaveBenchSession.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

// The session's campaign makes the wave; a wave number no class makes skips
// the bench (null).
inline Wave* makeWaveOrSkip(benchmark::State& state, WaveBenchSession& s, int number)
{
    Wave* wave = s.makeWave(number);
    if (!wave)
        state.SkipWithError(("wave " + std::to_string(number) + " has no class").c_str());
    return wave;
}

// makeWaveOrSkip, then launchWave; false (the bench skipped) when no class
// makes the number.
inline bool startWaveOrSkip(benchmark::State& state, WaveBenchSession& s, int number)
{
    Wave* wave = makeWaveOrSkip(state, s, number);
    if (wave)
        launchWave(s.server, *wave);
    return wave != nullptr;
}

// The wave's script: the server's createWave and the client's frame that
// builds the same, the field cleared between runs outside the timing.
inline void measureWaveScript(benchmark::State& state, int number)
{
    WaveBenchSession s;
    Wave* wave = makeWaveOrSkip(state, s, number);
    if (!wave)
        return;
    for (auto _ : state) {
        s.build(wave);
        state.PauseTiming();
        s.clear(wave);
        state.ResumeTiming();
    }
}

// One frame of every role once the wave has flown `settleFrames` frames.
// With a `bytesCounter` named, it reports the bytes a second the server
// sends its client over the measured frames.
inline void measureWaveFrame(benchmark::State& state, int number, int settleFrames,
                             const char* bytesCounter = nullptr)
{
    WaveBenchSession s;
    Wave* wave = makeWaveOrSkip(state, s, number);
    if (!wave)
        return;
    s.build(wave);
    for (int i = 0; i < settleFrames; ++i)
        s.frame();
    s.bytesToClient = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        s.frame();
        ++frames;
    }
    if (bytesCounter)
        state.counters[bytesCounter] =
            frames > 0 ? static_cast<double>(s.bytesToClient) / (static_cast<double>(frames) * testFrameStep) : 0.0;
}

// The pair every formation bench runs on its waves (state.range(0)): the
// script, and a frame with the formation out (600 frames to fly in and
// settle) with the bytes a second to the client.
inline void BM_WaveScript(benchmark::State& state)
{
    measureWaveScript(state, static_cast<int>(state.range(0)));
}
inline void BM_WaveFrame(benchmark::State& state)
{
    measureWaveFrame(state, static_cast<int>(state.range(0)), 600, "bytesPerSecondPerClient");
}
