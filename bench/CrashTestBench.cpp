// The server's crash test: a ship's shapes against many crash targets, still
// and swept over a long move (samples along the frame's path). Compare the
// two within one run; the absolute times mean little.
#include "TargetShapes.h"
#include "engine/core/ObjectRefHolder.h"
#include "engine/core/Ovx.h"
#include "engine/net/NetRole.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/GameObject.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

void BM_CrashTest(benchmark::State& state)
{
    const int ownShapes = static_cast<int>(state.range(0));
    const int targets = static_cast<int>(state.range(1));
    const float move = static_cast<float>(state.range(2)); // units in the frame

    Ovx engine;
    ovx = &engine;
    {
        NetRole role(NetRole::GAME_LOCAL, true, L"PV7Emberfeast", 4.17, L"bench", 0.001);
        NetRole::Scope scope(&role);
        GameObject ship;
        for (int i = 0; i < ownShapes; ++i) {
            auto* s = new CollisionShape;
            ship.shapes.addChild(s);
            s->local_setup(&ship, {static_cast<float>(i) * 4.0f, 0.0f, 0.0f}, 6.0f);
        }
        // Beside the ship's way: every target is tested, none is hit.
        TargetShapes shapes(targets, 10.0f, [](int i) {
            return Vector3(-350.0f + static_cast<float>(i % 64) * 11.0f, 40.0f + static_cast<float>(i / 64) * 25.0f,
                           0.0f);
        });
        OvxBase& list = shapes.list;
        ++engine.frameNumber;
        ship.setPosition(-300.0f, 0.0f, 0.0f);
        ++engine.frameNumber;
        ship.setPosition(-300.0f + move, 0.0f, 0.0f);
        for (auto _ : state)
            ship.checkCrashCollisions(list);
        state.SetItemsProcessed(state.iterations() * ownShapes * targets);
    }
    ovx = nullptr;
}

} // namespace

BENCHMARK(BM_CrashTest)->ArgsProduct({{1, 8}, {16, 256}, {0, 600}});
