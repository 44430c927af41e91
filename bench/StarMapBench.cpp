// The star map of the last leg late in its flight: the trail is rebuilt
// every tick along about 7800 route units (one route evaluation per sample
// point, 12 units apart). Tick cost and heap allocations per tick, with no
// graphics service: the cost is the scene's own, not the device's.
#include "support/StripSheet.h"

#include "engine/core/Ovx.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/FontQuad.h"
#include "engine/present/Quad.h"
#include "engine/present/Texture.h"
#include "game/scenes/CutsceneStarMap.h"
#include "game/scenes/LadderProp.h"

#include "AllocationCount.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr double STEP = 1.0 / 60.0;
constexpr double LATE = 11.0; // seconds: the ship near the end of the leg

// An engine with just the sprites and fonts the star map looks up.
struct StarMapWorld {
    Ovx engine;
    ResourceManager resources;
    std::vector<std::unique_ptr<Texture>> sheets;
    std::vector<std::unique_ptr<FontQuad>> fonts;

    StarMapWorld()
    {
        ovx = &engine;
        engine.pResourceManager = &resources;
        sheet(L"galaxy", 1, 256, 256);
        sheet(L"glint", 1, 32, 32);
        sheet(L"spaceship360", 9, 64, 64);
        sheet(L"exhaustSpaceship", 4, 64, 32);
        sheet(L"particleExhaust", 1, 32, 32);
        sheet(L"ladder", 1, 32, 8);
        sheet(L"mapMarker", 1, 32, 32);
        for (const wchar_t* name : {L"fontLarge", L"fontSmallOutline"}) {
            fonts.push_back(std::make_unique<FontQuad>());
            fonts.back()->fontName = name;
            resources.addResource(fonts.back().get(), name);
        }
        privateRandomSeed = 1;
    }
    ~StarMapWorld()
    {
        engine.pResourceManager = nullptr;
        ovx = nullptr;
    }
    void sheet(const wchar_t* name, int frames, int w, int h) { addStripSheet(resources, sheets, name, frames, w, h); }
    void tick(CutsceneStarMap& scene)
    {
        engine.timer.previousTick = engine.timer.lastTick;
        engine.timer.lastTick += STEP;
        scene.tick(0.0, 0.0);
    }
};

void BM_LastLegLateInItsFlight(benchmark::State& state)
{
    StarMapWorld world;
    CutsceneStarMap scene(10, false, nullptr);
    while (scene.time < LATE)
        world.tick(scene);
    long ticks = 0;
    const long before = heapAllocations.load();
    for (auto _ : state) {
        world.tick(scene);
        ++ticks;
    }
    state.counters["allocations per tick"] =
        benchmark::Counter(static_cast<double>(heapAllocations.load() - before) / static_cast<double>(ticks));
    const auto& trail = scene.ladder->strip->vertexBuffer.vertexArray;
    state.counters["trail vertices"] = benchmark::Counter(static_cast<double>(trail.size()));
}
BENCHMARK(BM_LastLegLateInItsFlight);

} // namespace
