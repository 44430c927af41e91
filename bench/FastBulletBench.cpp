// One server frame of fast bullets against many shapes: every bullet tests
// the segment it swept against every candidate shape (none is hit, so every
// pair is tested). Reported per bullet-shape test.
#include "TargetShapes.h"
#include "engine/core/ObjectRefHolder.h"
#include "engine/core/Ovx.h"
#include "engine/net/NetRole.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/GameObject.h"
#include "game/player/weapons/BulletMachineGun0.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <numbers>
#include <vector>

namespace {

void BM_FastBulletFrame(benchmark::State& state)
{
    const int bulletCount = static_cast<int>(state.range(0));
    const int shapeCount = static_cast<int>(state.range(1));

    Ovx engine;
    ovx = &engine;
    {
        NetRole role(NetRole::GAME_LOCAL, true, L"PV7Emberfeast", 4.17, L"bench", 0.001);
        NetRole::Scope scope(&role);
        // Across the field, beside every bullet's way.
        TargetShapes shapes(shapeCount, 10.0f, [](int i) {
            return Vector3(-390.0f + static_cast<float>(i % 40) * 20.0f + 9.0f,
                           -200.0f + static_cast<float>(i / 40) * 30.0f, 0.0f);
        });
        OvxBase& list = shapes.list;
        std::vector<std::unique_ptr<BulletMachineGun0>> shots;
        for (int i = 0; i < bulletCount; ++i) {
            auto b = std::make_unique<BulletMachineGun0>();
            b->setHeading(std::numbers::pi_v<float> / 2);
            // Between two columns of shapes, flown 50 units this frame.
            b->setPosition(-390.0f + static_cast<float>(i % 40) * 20.0f, -100.0f + static_cast<float>(i / 40), 0.0f);
            b->travelled = 500.0f;
            b->speed = 3000.0f;
            shots.push_back(std::move(b));
        }
        for (auto _ : state)
            for (auto& b : shots) {
                float d = 0.0f;
                benchmark::DoNotOptimize(b->nearestTarget(list, 50.0f, d));
            }
        state.SetItemsProcessed(state.iterations() * bulletCount * shapeCount);
    }
    ovx = nullptr;
}

} // namespace

BENCHMARK(BM_FastBulletFrame)->ArgsProduct({{100, 400}, {100}});
