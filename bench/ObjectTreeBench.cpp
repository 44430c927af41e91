// Ticks, walks, builds and tears down a tree of 100,000 objects (100 groups of
// 999 leaves under one root); each benchmark reports its time per object.
#include "engine/core/ChildIterator.h"
#include "engine/core/Ovx.h"
#include "engine/core/OvxBase.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int GROUPS = 100;
constexpr int LEAVES = 999;
constexpr int OBJECTS = GROUPS + GROUPS * LEAVES; // below the root

std::unique_ptr<OvxBase> buildTree()
{
    auto root = std::make_unique<OvxBase>();
    for (int g = 0; g < GROUPS; ++g) {
        OvxBase* group = root->addChild(new OvxBase);
        for (int l = 0; l < LEAVES; ++l) {
            OvxBase* leaf = group->addChild(new OvxBase);
            // Every eighth leaf runs a countdown; some are skipped by walks.
            if (l % 8 == 0) {
                leaf->stateGoto = 1;
                leaf->stateLeft = 1e9;
            }
            leaf->bInactive = l % 50 == 0;
        }
    }
    return root;
}

void reportPerObject(benchmark::State& state)
{
    state.counters["per_object"] =
        benchmark::Counter(OBJECTS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

int walk(BasicLink* node)
{
    int n = 0;
    for (ChildIterator it(node, ChildIterator::INCLUDE_INACTIVE); !it.done; it.step())
        n += 1 + walk(it.current);
    return n;
}

// Objects join the engine's live list, as they do in the game.
struct Engine {
    Ovx engine;
    Engine() { ovx = &engine; }
    ~Engine() { ovx = nullptr; }
};

} // namespace

static void BM_TickTree(benchmark::State& state)
{
    Engine e;
    auto root = buildTree();
    double time = 0;
    for (auto _ : state) {
        time += 1.0 / 60;
        root->tick(time, 1.0 / 60);
    }
    benchmark::DoNotOptimize(root->timeInState);
    reportPerObject(state);
}
BENCHMARK(BM_TickTree)->Unit(benchmark::kMillisecond);

static void BM_WalkTree(benchmark::State& state)
{
    Engine e;
    auto root = buildTree();
    for (auto _ : state)
        benchmark::DoNotOptimize(walk(root.get()));
    reportPerObject(state);
}
BENCHMARK(BM_WalkTree)->Unit(benchmark::kMillisecond);

// The pass that notifies every live object (mode changes, device resets).
static void BM_WalkLiveList(benchmark::State& state)
{
    Engine e;
    auto root = buildTree();
    for (auto _ : state) {
        for (ChildIterator it(&e.engine.liveObjects); !it.done; it.step())
            static_cast<OvxBase::LiveLink*>(it.current)->object->onInputModeChange();
    }
    reportPerObject(state);
}
BENCHMARK(BM_WalkLiveList)->Unit(benchmark::kMillisecond);

static void BM_BuildAndDestroyTree(benchmark::State& state)
{
    Engine e;
    for (auto _ : state) {
        auto root = buildTree();
        root->destroy();
        root.release();
    }
    reportPerObject(state);
}
BENCHMARK(BM_BuildAndDestroyTree)->Unit(benchmark::kMillisecond);
