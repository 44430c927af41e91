// Whole waves on a server and a client in one process: 0 (the yardstick),
// 4 (the onslaught: 128 chicks and a scroll turn every half second), 27 (the
// crossing: up to 150 convoy members), 35 (the feather ambush: up to 200
// objects drifting in), 59 (a boss: the egg city), 67 (96 invaders), 77 (the
// fastest supernova debris at scale 3, shot to pieces: every fifth frame the
// first chunk in play dies, so large chunks split into medium and small ones
// and leave coins), 79 (the apple core: 77 barriers riding eight turning
// rings with the gliding group), 81 (the recursive ball: 86 enemies on a
// chain of six groups, each ring spinning on the one it rides), 82 (the
// heaviest: 128 dancers), 84 (the wide sweep: 64 firing metal shooters on 16
// tracks at 1.5 times the field), 85 (the fence grid: 44 shooting chickens
// and up to 58 fences), 86 (the rolling ball: 107 enemies on spinning rings
// let in batch by batch), 87 (64 riders on nine moving paths, 32 shooters
// firing, at scale 1.5), 103 (the cyclone: 416 script objects in one frame,
// then 80 shells riding their paths), 107 (the fractal: 86 enemies on 673
// program legs), 111 (the football game with two balls) and 117 (the
// three-ring circus: 48 chickens dancing round three orbiting astronauts).
// BM_WaveCreate times one formation's build on the server and on the client.
// Each iteration makes the wave, runs its script and flies its first ten
// seconds. BM_WavePlaySplitStage flies wave 109 (the splitting super chick)
// ten seconds at its last stage instead: every bigger member killed on the
// server, generation by generation, until 128 chicks wander. Reported: the
// cost of a frame of both roles and the bytes a second the server sends its
// client. Compare within one run (wave 0's bench in WaveBench.cpp is the
// yardstick).
#include "WaveBenchMeasures.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/supernova/SupernovaChunk.h"
#include "game/objects/EnemyGroupSplitting.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int FRAMES = 600; // ten seconds of play

using Session = WaveBenchSession;

constexpr int SHOT_TO_PIECES = 77;
constexpr int FRAMES_PER_SHOT = 5;

// Server code: the first chunk anywhere in play (groups searched) dies.
bool shootFirstChunk(OvxBase& holder)
{
    for (BasicLink* c = holder.firstChild; c; c = c->next) {
        auto* o = static_cast<OvxBase*>(c);
        if (auto* chunk = dynamic_cast<SupernovaChunk*>(o)) {
            if (!chunk->bDead && chunk->health > 0) {
                chunk->kill(nullptr);
                return true;
            }
        } else if (shootFirstChunk(*o)) {
            return true;
        }
    }
    return false;
}

// The timed frames of every run: FRAMES frames a run, the wall time and the
// bytes the server sent its client over them.
struct PlayTotals {
    double seconds = 0.0;
    size_t bytes = 0;
    int frames = 0;

    // Resumes the timing, then plays the frames: beforeFrame(f) runs before
    // frame f.
    template <class F>
    void play(benchmark::State& state, WaveBenchSession& s, F&& beforeFrame)
    {
        s.bytesToClient = 0;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        for (int f = 0; f < FRAMES; ++f) {
            beforeFrame(f);
            s.frame();
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        bytes += s.bytesToClient;
        frames += FRAMES;
    }
    // The time a frame and the bytes a second to the client; false when no
    // run was timed.
    bool report(benchmark::State& state) const
    {
        if (frames <= 0)
            return false;
        state.counters["us_per_frame"] = seconds * 1e6 / frames;
        state.counters["bytes_per_s_per_client"] = static_cast<double>(bytes) / (frames * testFrameStep);
        return true;
    }
};

void BM_WavePlay(benchmark::State& state)
{
    const int number = static_cast<int>(state.range(0));
    PlayTotals totals;
    for (auto _ : state) {
        state.PauseTiming();
        Session s;
        if (!startWaveOrSkip(state, s, number))
            return;
        totals.play(state, s, [&](int f) {
            if (number == SHOT_TO_PIECES && f % FRAMES_PER_SHOT == 0) {
                NetRole::Scope scope(&s.server);
                if (OvxBase* play = s.controller().getLayer(GameControllerFace::LAYER_PLAY))
                    shootFirstChunk(*play);
            }
        });
    }
    if (totals.report(state)) {
        // Both roles' frame against one 60 Hz frame on one core (goal: 5 % for
        // the heaviest wave).
        state.counters["pct_of_60hz_frame"] = totals.seconds * 60.0 * 100.0 / totals.frames;
    }
}
// The server's live members of the wave's splitting group: the chicks and,
// in `others`, everything bigger.
int liveChicks(WaveBenchSession& s, std::vector<Enemy*>& others)
{
    others.clear();
    int chicks = 0;
    OvxBase* play = s.controller().getLayer(GameControllerFace::LAYER_PLAY);
    for (BasicLink* g = play ? play->firstChild : nullptr; g; g = g->next) {
        auto* group = dynamic_cast<EnemyGroupSplitting*>(static_cast<OvxBase*>(g));
        for (BasicLink* c = group ? group->firstChild : nullptr; c; c = c->next) {
            auto* e = dynamic_cast<Enemy*>(static_cast<OvxBase*>(c));
            if (!e || e->bDead || e->health <= 0)
                continue;
            if (dynamic_cast<Chick*>(e))
                ++chicks;
            else
                others.push_back(e);
        }
    }
    return chicks;
}

void BM_WavePlaySplitStage(benchmark::State& state)
{
    const int number = static_cast<int>(state.range(0));
    constexpr int CHICKS = 128;
    PlayTotals totals;
    int chicksAtStart = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Session s;
        Wave* wave = makeWaveOrSkip(state, s, number);
        if (!wave)
            return;
        s.build(wave);
        std::vector<Enemy*> others;
        for (int f = 0; f < 600 && liveChicks(s, others) < CHICKS; ++f) {
            {
                NetRole::Scope scope(&s.server);
                for (Enemy* e : others)
                    e->kill(nullptr);
            }
            s.frame();
        }
        chicksAtStart = liveChicks(s, others);
        if (chicksAtStart < CHICKS || !others.empty()) {
            state.SkipWithError("the chain did not reach its chicks");
            return;
        }
        totals.play(state, s, [](int) {});
    }
    if (totals.report(state))
        state.counters["chicks"] = chicksAtStart;
}
BENCHMARK(BM_WavePlaySplitStage)->Arg(109)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK(BM_WavePlay)
    ->Arg(0)
    ->Arg(4)
    ->Arg(27)
    ->Arg(35)
    ->Arg(59)
    ->Arg(67)
    ->Arg(77)
    ->Arg(79)
    ->Arg(81)
    ->Arg(82)
    ->Arg(84)
    ->Arg(85)
    ->Arg(86)
    ->Arg(87)
    ->Arg(103)
    ->Arg(107)
    ->Arg(111)
    ->Arg(117)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The formation's build on each role: the server's createWave call (its
// script runs at once), then the client's frame that takes the call and
// runs the script there. Reported per build in microseconds, and the bytes
// the server sent the client for that frame.
void BM_WaveCreate(benchmark::State& state)
{
    const int number = static_cast<int>(state.range(0));
    double serverSeconds = 0.0, clientSeconds = 0.0;
    size_t bytes = 0;
    int builds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Session s;
        Wave* wave = makeWaveOrSkip(state, s, number);
        if (!wave)
            return;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        {
            NetRole::Scope scope(&s.server);
            wave->createWave();
        }
        const auto t1 = std::chrono::steady_clock::now();
        // The call goes out with the server's next network tick; the
        // client's frame that takes it runs the script there.
        double clientTick = 0.0;
        for (int f = 0; f < 30 && clientTick == 0.0; ++f) {
            const size_t before = s.client.objectMap.size();
            stepEngineClock(s.engine);
            s.server.tick(0, 0);
            size_t sent = 0;
            for (const auto& link : s.server.links)
                for (const Bytes& payload : link->toClient)
                    sent += payload.size();
            const auto c0 = std::chrono::steady_clock::now();
            s.client.tick(0, 0);
            const auto c1 = std::chrono::steady_clock::now();
            if (s.client.objectMap.size() > before + 50) {
                clientTick = std::chrono::duration<double>(c1 - c0).count();
                bytes += sent;
            }
        }
        if (clientTick == 0.0) {
            state.SkipWithError("the client never built the wave");
            return;
        }
        serverSeconds += std::chrono::duration<double>(t1 - t0).count();
        clientSeconds += clientTick;
        ++builds;
    }
    if (builds > 0) {
        state.counters["server_us"] = serverSeconds * 1e6 / builds;
        state.counters["client_us"] = clientSeconds * 1e6 / builds;
        state.counters["bytes_to_client"] = static_cast<double>(bytes) / builds;
    }
}
BENCHMARK(BM_WaveCreate)->Arg(86)->Arg(107)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
