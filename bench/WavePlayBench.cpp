// Whole waves on a server and a client in one process: 4 (the onslaught:
// 128 chicks and a scroll turn every half second), 27 (the crossing: up to
// 150 convoy members), 35 (the feather ambush: up to 200 objects drifting
// in), 85 (the fence grid: 44 shooting chickens and up to 58 fences),
// 103 (the cyclone: 416 script objects in one frame, then 80 shells riding
// their paths), 87 (64 riders on nine moving paths, 32 shooters firing, at
// scale 1.5), 111 (the football game with two balls) and 81 (the recursive
// ball: 86 enemies on a chain of six groups, each ring spinning on the one
// it rides).
// Each iteration makes the wave, runs its script and flies its first ten
// seconds. Reported: the cost of a frame of both
// roles and the bytes a second the server sends its client. Compare within
// one run (wave 0's bench in WaveBench.cpp is the yardstick).
#include "WaveBenchSession.h"
#include "game/objects/GameObject.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int FRAMES = 600; // ten seconds of play

using Session = WaveBenchSession;

void BM_WavePlay(benchmark::State& state)
{
    const int number = static_cast<int>(state.range(0));
    double seconds = 0.0;
    size_t bytes = 0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Session s;
        Wave* wave = s.makeWave(number);
        if (!wave) {
            state.SkipWithError("the wave has no class");
            return;
        }
        {
            NetRole::Scope scope(&s.server);
            // The bench links no weapon kinds: the gift must not be caught.
            if (OvxBase* gifts = s.controller().getLayer(GameControllerFace::LAYER_WORLD))
                for (BasicLink* c = gifts->firstChild; c; c = c->next)
                    if (auto* g = dynamic_cast<GameObject*>(static_cast<OvxBase*>(c)))
                        g->position.y = -100000.0f;
            wave->createWave();
        }
        s.bytesToClient = 0;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        for (int f = 0; f < FRAMES; ++f)
            s.frame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        bytes += s.bytesToClient;
        frames += FRAMES;
    }
    if (frames > 0) {
        state.counters["us_per_frame"] = seconds * 1e6 / frames;
        state.counters["bytes_per_s_per_client"] = static_cast<double>(bytes) / (frames * testFrameStep);
    }
}
BENCHMARK(BM_WavePlay)
    ->Arg(4)
    ->Arg(27)
    ->Arg(35)
    ->Arg(67)
    ->Arg(81)
    ->Arg(85)
    ->Arg(87)
    ->Arg(103)
    ->Arg(111)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
