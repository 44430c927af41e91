// One targeting pass of a level-20 Lightning Fryer (its three outlets, each
// choosing the nearest circle edge in its wedge) against many shapes spread
// over the field ahead. Reported per outlet-shape test.
#include "engine/core/Ovx.h"
#include "engine/net/NetRole.h"
#include "game/objects/CollisionShape.h"
#include "game/objects/GameObject.h"
#include "game/player/weapons/LightningFryer.h"
#include "game/player/weapons/OutletContinuous.h"
#include "game/player/weapons/Volley.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <numbers>
#include <vector>

namespace {

// Builds a grid of one-shape bodies, then times the targeting pass of a level-20 Lightning Fryer.
// Each iteration asks nearestInWedge once per outlet of the fryer's row.
void BM_LightningFryerPass(benchmark::State& state)
{
    const int shapeCount = static_cast<int>(state.range(0));
    // The engine is published through the global ovx pointer for the whole run. It is cleared only
    // after the inner scope ends, so the role and the shapes are torn down while it is still set.
    Ovx engine;
    ovx = &engine;
    {
        NetRole role(NetRole::GAME_LOCAL, true, L"PV7Emberfeast", 4.17, L"bench", 0.001);
        NetRole::Scope scope(&role);
        std::vector<std::unique_ptr<GameObject>> bodies;
        OvxBase list;
        for (int i = 0; i < shapeCount; ++i) {
            auto body = std::make_unique<GameObject>();
            auto* s = new CollisionShape;
            body->shapes.addChild(s);
            s->local_setup(body.get(), {0.0f, 0.0f, 0.0f}, 12.0f);
            // There are 20 columns 40 units apart from x = -380, and rows 60 units apart from y =
            // -100. For example, i = 45 gives (-180, 20).
            body->setPosition(-380.0f + static_cast<float>(i % 20) * 40.0f, -100.0f + static_cast<float>(i / 20) * 60.0f,
                              0.0f);
            s->bOnScreen = true;
            body->registerShapes(list);
            bodies.push_back(std::move(body));
        }
        const LightningFryer fryer;
        const BeamWeapon::Row row = fryer.row(20);
        // The ship sits at y = -200, below the lowest row. Each outlet's angle is added to the
        // heading of pi/2.
        const Vector3 ship(0.0f, -200.0f, 0.0f);
        const float heading = std::numbers::pi_v<float> / 2;
        for (auto _ : state)
            for (const BeamWeapon::Place& p : row) {
                const Vector3 origin = volley::muzzlePoint(ship, heading, p.forward, p.side);
                benchmark::DoNotOptimize(
                    OutletContinuous::nearestInWedge(list, origin, heading + p.angle, fryer.spread));
            }
        // Each iteration counts outlets × shapes. With three outlets and 100 shapes, that is 300
        // tests per iteration.
        state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(row.size()) * shapeCount);
        // This runs while the role scope is still open, before the bodies are destroyed.
        list.deleteChildren();
    }
    ovx = nullptr;
}

} // namespace

BENCHMARK(BM_LightningFryerPass)->Arg(100);
