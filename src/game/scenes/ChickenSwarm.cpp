/*
 * Spawns batches of chicken puppets under `node` on a timer and pulls every chicken towards a
 * target. Each chicken's travel progress rises at its own rate and sets both its size and its
 * share of the path.
 */
#include "game/scenes/ChickenSwarm.h"

#include "engine/core/OvxBase.h"
#include "engine/present/EffectSupport.h"
#include "game/scenes/ChickenPluck.h"
#include "game/scenes/props/ChickenPuppet.h"

#include <algorithm>
#include <numbers>
#include <utility>

namespace {
constexpr double ROLL_SPREAD = std::numbers::pi / 4; // radians, centred on 0
} // namespace

ChickenSwarm::ChickenSwarm(int perBatch, std::function<Vector3()> pointMaker)
    : chickensPerBatch(perBatch), batchPoint(std::move(pointMaker))
{
}

void ChickenSwarm::step(double dt, float loudness, const Vector3& target)
{
    if (!node)
        return;
    spawnTimer += dt;
    // The excess is dropped. For example, dt = 0.15 with an interval of 0.1 makes one batch and
    // leaves the timer at 0.
    if (spawnTimer >= spawnInterval) {
        spawnTimer = 0.0;
        // All chickens of one batch share this point.
        const Vector3 p = batchPoint();
        for (int i = 0; i < chickensPerBatch; ++i) {
            auto* chicken = new ChickenPuppet(p);
            // 1 / FASTEST_ARRIVAL per second at most, 1 / SLOWEST_ARRIVAL at least.
            chicken->travelRate = (0.75 + 0.25 * effectRandomFraction()) / FASTEST_ARRIVAL;
            // The roll falls between -pi/8 and +pi/8.
            chicken->rotation.z = static_cast<float>(effectRandomFraction() * ROLL_SPREAD - ROLL_SPREAD / 2);
            chicken->update();
            node->addChildFirst(chicken);
            playChickenPluck(loudness);
        }
    }
    // The loop reaches the chickens just added, so they travel during this same tick.
    for (BasicLink* c = node->firstChild; c; c = c->next) {
        auto* chicken = dynamic_cast<ChickenPuppet*>(static_cast<OvxBase*>(c));
        if (!chicken)
            continue;
        // Progress stops at 1, and the chicken stays on the target from then on.
        chicken->travelProgress =
            static_cast<float>(std::min(1.0, chicken->travelProgress + chicken->travelRate * dt));
        const float progress = chicken->travelProgress;
        chicken->setScaleUniform(progress * progress);
        const float k = std::clamp(progress, 0.0f, 1.0f);
        // Progress 0.5 gives scale 0.25 and puts the chicken a quarter of the way from home.
        chicken->basePosition = chicken->home + (target - chicken->home) * (k * k);
    }
}

int ChickenSwarm::countChickens() const
{
    // Without a node the count is 0.
    return node ? node->countChildren() : 0;
}
