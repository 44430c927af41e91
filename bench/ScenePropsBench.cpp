// The scene props on the recording device: 450 hopping chicken puppets (the
// largest flock the story scenes show) and an open portal keeping its 25
// energy streams; one frame's tick and one frame's draw each.
#include "support/StripSheet.h"

#include "engine/core/Logger.h"
#include "engine/core/MemoryBlock.h"
#include "engine/core/MemoryIniFile.h"
#include "engine/core/Ovx.h"
#include "engine/core/PrivateRandom.h"
#include "engine/core/ResourceManager.h"
#include "engine/present/Context.h"
#include "engine/present/OvxGraphics.h"
#include "engine/present/Quad.h"
#include "engine/present/Texture.h"
#include "game/scenes/props/ChickenPuppet.h"
#include "game/scenes/props/PortalProp.h"
#include "platform/null/RecordingDevice.h"
#include "platform/null/ScriptedWindow.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// One frame at 60 Hz; every tick advances the clock by this step, so 60 ticks make one second.
constexpr double STEP = 1.0 / 60.0;

// An engine with a graphics service on the recording device and the sprites
// the two props look up.
struct PropsWorld {
    Ovx engine;
    Logger logger;
    MemoryIniFile config{MemoryBlock()};
    ResourceManager resources;
    platform::RecordingDevice device;
    platform::ScriptedWindow window;
    std::unique_ptr<OvxGraphics> graphics;
    std::vector<std::unique_ptr<Texture>> sheets;
    std::unique_ptr<Context> holder;
    double time = 0.0;

    // The engine pointer and its services are set before the graphics service is made, and the
    // configuration values are written before it too.
    PropsWorld()
    {
        ovx = &engine;
        engine.pLogger = &logger;
        engine.pConfiguration = &config;
        engine.pResourceManager = &resources;
        window.bHasWorkArea = true;
        window.workRight = 4000;
        window.workBottom = 3000;
        config.setBool(L"OvxGraphics", L"bFullScreen", false);
        config.setInt(L"OvxGraphics", L"videoModeWidth", 800);
        graphics = std::make_unique<OvxGraphics>(device, &window);
        engine.pOvxGraphics = graphics.get();
        sheet(L"chickenPuppet", 4, 64); // the sheet fits one 256-pixel texture
        sheet(L"portal", 1, 128);
        sheet(L"energyPull", 1, 64);
        holder = std::make_unique<Context>();
        // A fixed seed, so each run starts the props from the same random state.
        privateRandomSeed = 1;
    }
    // Teardown runs in reverse: the props in the holder go before the sheets and the graphics
    // service they draw with, and the engine's pointers are cleared before `ovx` itself.
    ~PropsWorld()
    {
        holder.reset();
        sheets.clear();
        engine.pOvxGraphics = nullptr;
        graphics.reset();
        engine.pResourceManager = nullptr;
        engine.pConfiguration = nullptr;
        engine.pLogger = nullptr;
        ovx = nullptr;
    }
    void sheet(const wchar_t* name, int frames, int size) { addStripSheet(resources, sheets, name, frames, size, size); }
    // The qualified call runs OvxBase's tick even if Context overrides it; the time keeps growing
    // across iterations.
    void tick()
    {
        time += STEP;
        holder->OvxBase::tick(time, STEP);
    }
    // Clearing the recorded calls keeps the device's record from growing over the iterations.
    void draw()
    {
        holder->render();
        device.calls.clear();
    }
};

// A grid of 30 columns 25 units apart: puppet 0 stands at (-375, -180), puppet 449 at column 29
// and row 14, so (350, 170).
void addPuppets(PropsWorld& w)
{
    for (int i = 0; i < 450; ++i)
        w.holder->addChild(new ChickenPuppet(Vector3(static_cast<float>(i % 30 * 25 - 375), i / 30 * 25.0f - 180, 0)));
}

// The portal is set open, then ticked 60 frames (one second at STEP) before any measuring.
void addOpenPortal(PropsWorld& w)
{
    auto* portal = new PortalProp(Vector3(), 0xff8000ffu, false, 1.0f);
    portal->local_setState(PortalProp::OPEN, 0);
    w.holder->addChild(portal);
    for (int i = 0; i < 60; ++i) // until it keeps its 25 streams
        w.tick();
}

void BM_PuppetsTick(benchmark::State& state)
{
    PropsWorld w;
    addPuppets(w);
    for (auto _ : state)
        w.tick();
}
BENCHMARK(BM_PuppetsTick);

void BM_PuppetsDraw(benchmark::State& state)
{
    PropsWorld w;
    addPuppets(w);
    // One tick before drawing, as the portal has had its 60 in addOpenPortal.
    w.tick();
    for (auto _ : state)
        w.draw();
}
BENCHMARK(BM_PuppetsDraw);

void BM_OpenPortalTick(benchmark::State& state)
{
    PropsWorld w;
    addOpenPortal(w);
    for (auto _ : state)
        w.tick();
}
BENCHMARK(BM_OpenPortalTick);

void BM_OpenPortalDraw(benchmark::State& state)
{
    PropsWorld w;
    addOpenPortal(w);
    for (auto _ : state)
        w.draw();
}
BENCHMARK(BM_OpenPortalDraw);

} // namespace
