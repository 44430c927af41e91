// The server's work of one frame for four players holding level-20 Photon
// Swarms (about 210 streaks in flight: 20 volleys a second of four streaks,
// each living about 0.65 s) against 100 enemy shapes: every streak places its
// tail on its path and searches its front segment against every shape (none
// is hit, so every pair is tested). Reported per frame and per
// streak-shape test.
#include "TargetShapes.h"
#include "engine/core/ObjectRefHolder.h"
#include "engine/core/Ovx.h"
#include "engine/net/NetRole.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/GameObject.h"
#include "game/player/weapons/BulletSwarm1.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <numbers>
#include <vector>

namespace {

void BM_SwarmServerFrame(benchmark::State& state)
{
    const int streakCount = static_cast<int>(state.range(0));
    const int shapeCount = static_cast<int>(state.range(1));
    const float step = 1000.0f / 60.0f; // a frame's run at 60 frames a second

    Ovx engine;
    ovx = &engine;
    {
        NetRole role(NetRole::GAME_LOCAL, true, L"PV7Emberfeast", 4.17, L"bench", 0.001);
        NetRole::Scope scope(&role);
        // Rows across the upper field, clear of every path.
        TargetShapes shapes(shapeCount, 10.0f, [](int i) {
            return Vector3(-390.0f + static_cast<float>(i % 25) * 32.0f, 100.0f + static_cast<float>(i / 25) * 30.0f,
                           0.0f);
        });
        OvxBase& list = shapes.list;
        std::vector<std::unique_ptr<BulletSwarm1>> streaks;
        for (int i = 0; i < streakCount; ++i) {
            auto b = std::make_unique<BulletSwarm1>();
            // Four ships along the bottom; the streaks at every stage of their
            // run, bending as a volley's paths do.
            const Vector3 at(-300.0f + static_cast<float>(i % 4) * 200.0f, -600.0f, 0.0f);
            // (The launch's owner call needs a registered bullet; its fields
            // are set here.)
            b->origin = at;
            b->setHeading(std::numbers::pi_v<float> / 2);
            b->speed = 1000.0f;
            b->local_addKnot({0, 0, 0}, {75, 0, 0});
            for (int k = 1; k <= 3; ++k)
                b->local_addKnot({200.0f * static_cast<float>(k), static_cast<float>((i * 37 + k * 53) % 200 - 100), 0},
                                 {75, 0, 0});
            b->distance = static_cast<float>(i % 39) * step;
            streaks.push_back(std::move(b));
        }
        for (auto _ : state)
            for (auto& b : streaks) {
                const float tail = b->distance > 32.0f ? b->distance - 32.0f : 0.0f;
                benchmark::DoNotOptimize(b->pointAt(tail));
                float contact = 0.0f;
                benchmark::DoNotOptimize(b->firstContact(list, b->distance - step, b->distance, contact));
            }
        state.counters["tests"] = benchmark::Counter(static_cast<double>(streakCount) * shapeCount,
                                                     benchmark::Counter::kIsIterationInvariantRate);
    }
    ovx = nullptr;
}

} // namespace

BENCHMARK(BM_SwarmServerFrame)->ArgsProduct({{4 * 53}, {100}});
