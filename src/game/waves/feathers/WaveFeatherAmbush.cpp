/*
 * Builds the feather run's ambush. After featherRun::start, local_createWave makes a Slots object
 * and a timed-release group on the enemy layer that lets out one of 40 slots every 0.375 s. Each
 * slot draws its start point first. A feather slot then draws a look; a chicken slot draws a
 * column length and a first body frame. A chicken column is a nested timed release, and all its
 * chickens share one start point and one velocity along the drift.
 */
#include "game/waves/feathers/WaveFeatherAmbush.h"

#include "game/enemies/chickens/Chicken.h"
#include "engine/net/NetRandom.h"
#include "engine/net/NetRole.h"
#include "game/enemies/hazards/Feather.h"
#include "game/flow/GameController.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/movers/MoverLinear.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/feathers/FeatherRun.h"

#include <cmath>

DEFINE_WAVE_CLASS(WaveFeatherAmbush)
DEFINE_WAVE_MESSAGE(WaveFeatherAmbush, Start, 0xe8ed0da3u)
DEFINE_WAVE_MESSAGE(WaveFeatherAmbush, CreateWave, 0xfac3c99cu)

namespace {

constexpr int SLOTS = 40;
constexpr int FEATHER_EVERY = 3;        // slots 0, 3, ..., 39
constexpr double SLOT_INTERVAL = 0.375; // seconds
constexpr double FILE_INTERVAL = 0.25;  // seconds between a column's chickens
constexpr int SHORTEST_COLUMN = 3;
constexpr int COLUMN_LENGTHS = 5;       // 3 to 7 chickens
constexpr int BODY_FRAMES = 48;
constexpr float CHICKEN_SPEEDUP = 1.25f; // of the drift speed

} // namespace

WaveFeatherAmbush::WaveFeatherAmbush()
{
    applyIndexedSettings(*this);
}

void WaveFeatherAmbush::start()
{
    featherRun::start(*this);
}

void WaveFeatherAmbush::local_createWave()
{
    WaveScript s;
    featherRun::Slots slots(s, scrollAngle, playfieldScale);
    // Variant 0 gives 150 units a second for the feathers, so the chickens fly at 187.5.
    const float speed = featherRun::driftSpeed(variant);
    const float d = slots.drift;
    const float v = CHICKEN_SPEEDUP * speed;
    const Vector3 velocity(v * std::cos(d), v * std::sin(d), 0.0f);
    auto* ambush = s.spawnInto<EnemyGroupTimedRelease>(
        s.enemyLayer(), [](EnemyGroupTimedRelease& g) { g.init(0.0, SLOT_INTERVAL, SLOT_INTERVAL); });

    for (int i = 0; i < SLOTS; ++i) {
        const Vector3 at = slots.next();
        // Slots 0, 3, ... 39 are the 14 feather slots. The other 26 slots are chicken columns.
        if (i % FEATHER_EVERY == 0) {
            const featherRun::FeatherLook look = featherRun::drawFeatherLook();
            auto* feather = s.make<Feather>([&](Feather& f) {
                // The drawn size is scaled by the controller's view factor.
                f.construct(at, speed, d, look.size * s.controller.viewFactor, look.coin);
            });
            ambush->addMember(feather);
            continue;
        }
        // Every chicken of a column leaves the same point, a quarter second
        // after the one before.
        auto* column = s.make<EnemyGroupTimedRelease>(
            [](EnemyGroupTimedRelease& g) { g.init(0.0, FILE_INTERVAL, FILE_INTERVAL); });
        ambush->addMember(column);
        NetRandom& random = THEROLE->netRandom;
        // Assuming getI(5) draws from 0 to 4, a column holds 3 to 7 chickens.
        const int n = random.getI(COLUMN_LENGTHS) + SHORTEST_COLUMN;
        // Chicken j of a column uses frame firstFrame + j, so the column shows successive body
        // frames from a random start in [0, 48).
        const int firstFrame = random.getI(BODY_FRAMES);
        for (int j = 0; j < n; ++j) {
            auto* chicken = s.make<Chicken>([](Chicken& c) { c.init(); });
            column->addMember(chicken);
            chicken->setSkin(Chicken::SKIN_STRIPES, firstFrame + j);
            chicken->setLookMode(Chicken::LOOK_AT_PLAYER);
            // The chicken is placed at the slot's start point, facing along the drift.
            s.placeAt(*chicken, at.x, at.y, d);
            auto* line = s.make<MoverLinear>([&](MoverLinear& m) { m.setVelocity(velocity, true); });
            s.queue(*chicken, *line);
        }
    }
}
