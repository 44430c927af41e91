// The opening's cost: building its six scenes (time and heap allocations per
// build), and the second of the egg-cannon scene from 9.25 to 10.25 s, where
// the station explodes in six bursts, ticked and drawn on the recording
// device. The scenes run on a client of the scenes suite's world, with the
// generated data set's sprites, sounds and music.
#include "game/scenes/CutsceneIntro1.h"
#include "game/scenes/CutsceneIntro2.h"
#include "game/scenes/CutsceneIntro3.h"
#include "game/scenes/CutsceneIntro4.h"
#include "game/scenes/CutsceneIntro5.h"
#include "game/scenes/CutsceneIntro6.h"
#include "scenes/SceneWorld.h"
#include "support/RecordingGraphics.h"

#include "AllocationCount.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr double STEP = 1.0 / 60.0;

struct StoryBenchWorld : SceneWorld {
    RecordingGraphics rig;

    StoryBenchWorld() { SetUp(); }
    ~StoryBenchWorld() override
    {
        TearDown();
        rig.remove(engine);
    }
    void TestBody() override {}
    void beforeResources() override { rig.install(engine, *config); }
    void draw()
    {
        onClient([&] { current->render(); });
        rig.device.calls.clear();
    }
};

void BM_BuildOpening(benchmark::State& state)
{
    StoryBenchWorld w;
    long made = 0;
    for (auto _ : state) {
        const long before = heapAllocations.load();
        w.onClient([&] {
            std::unique_ptr<Scene> scenes[] = {
                std::make_unique<CutsceneIntro1>(), std::make_unique<CutsceneIntro2>(),
                std::make_unique<CutsceneIntro3>(), std::make_unique<CutsceneIntro4>(),
                std::make_unique<CutsceneIntro5>(), std::make_unique<CutsceneIntro6>(),
            };
            made += heapAllocations.load() - before;
            benchmark::DoNotOptimize(scenes);
        });
    }
    state.counters["allocs/build"] = benchmark::Counter(static_cast<double>(made) / state.iterations());
}
BENCHMARK(BM_BuildOpening)->Unit(benchmark::kMillisecond);

// One iteration is the whole second of the explosion (60 frames, each ticked
// and drawn); the scene is rebuilt and brought to 9.25 s outside the timing.
void BM_StationExplosion(benchmark::State& state)
{
    StoryBenchWorld w;
    long made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.current.reset();
        w.scene<CutsceneIntro6>();
        w.runUntil(9.25 - STEP / 2, STEP);
        const long before = heapAllocations.load();
        state.ResumeTiming();
        for (int f = 0; f < 60; ++f) {
            w.step(STEP);
            w.draw();
        }
        made += heapAllocations.load() - before;
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(made) / state.iterations() / 60);
}
BENCHMARK(BM_StationExplosion)->Unit(benchmark::kMillisecond);

} // namespace
