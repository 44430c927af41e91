// The game's effects: a seven-spark burst over its whole life (time and heap
// allocations per tick: the trail adds two one-particle groups per 0.075 s
// of a spark's life) and a starfield tiling a zoomed-out view. No graphics
// service: the cost is the effects' own, not the device's.
#include "support/StripSheet.h"

#include "engine/core/Ovx.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/Camera.h"
#include "engine/present/ParticleGroup.h"
#include "engine/present/Quad.h"
#include "engine/present/Texture.h"
#include "game/objects/effects/ParticleBursts.h"
#include "game/objects/effects/Starfield.h"

#include "AllocationCount.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr double STEP = 1.0 / 60.0;

// An engine with just the resources the effects look up.
struct EffectsWorld {
    Ovx engine;
    ResourceManager resources;
    std::vector<std::unique_ptr<Texture>> sheets;
    Camera camera;

    EffectsWorld()
    {
        ovx = &engine;
        engine.pResourceManager = &resources;
        sheet(L"smoke", 4, 16);
        sheet(L"explosion", 4, 16);
        sheet(L"debrisPanel", 4, 8);
        sheet(L"starfield", 1, 256);
        privateRandomSeed = 1;
    }
    ~EffectsWorld()
    {
        Renderable::sceneLinks = {};
        engine.pResourceManager = nullptr;
        ovx = nullptr;
    }
    void sheet(const wchar_t* name, int frames, int size) { addStripSheet(resources, sheets, name, frames, size, size); }
};

Camera* benchCamera = nullptr;

void BM_SevenSparkBurstOverItsLife(benchmark::State& state)
{
    EffectsWorld world;
    long ticks = 0, allocated = 0;
    for (auto _ : state) {
        OvxBase layer;
        layer.addChild(createSparks(new ParticleGroup(), world.sheets[2].get(), 7, {0, 0, 0}, 1.57f, 2.0f, 200, 400,
                                    1, 2, 0, 2.0, 0.0));
        double time = 0.0;
        const long before = heapAllocations.load();
        while (layer.firstChild) {
            time += STEP;
            layer.tick(time, STEP);
            layer.render();
            ++ticks;
        }
        allocated += heapAllocations.load() - before;
    }
    state.counters["ticks per burst"] = benchmark::Counter(static_cast<double>(ticks) / state.iterations());
    state.counters["allocations per tick"] = benchmark::Counter(static_cast<double>(allocated) / ticks);
}
BENCHMARK(BM_SevenSparkBurstOverItsLife);

void BM_ZoomedOutStarfield(benchmark::State& state)
{
    EffectsWorld world;
    world.camera.position.z = -static_cast<float>(state.range(0));
    benchCamera = &world.camera;
    Renderable::sceneLinks.currentCamera = [] { return benchCamera; };
    Starfield stars(false);
    stars.speed.setValue(100.0f);
    double time = 0.0;
    const auto drawnBefore = world.engine.numRenderables;
    for (auto _ : state) {
        time += STEP;
        stars.tick(time, STEP);
        stars.render();
    }
    state.counters["tiles"] = benchmark::Counter(
        static_cast<double>(world.engine.numRenderables - drawnBefore) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ZoomedOutStarfield)->Arg(400)->Arg(1600)->Arg(6400);

} // namespace
