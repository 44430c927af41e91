/*
 * Lays one ring path and three wandering pivots, then builds a brood for each pivot. Each brood
 * has a capped queue of four timed flocks, each flock four chicks flying the ring round the
 * pivot's level anchor. It also has a capped queue of four chickens that glide onto the wandering
 * anchor. Broods enter from above the top edge at x = -halfW, 0 and halfW.
 */
#include "game/waves/broods/WaveChickensNChicks.h"

#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/objects/EnemyGroupCappedRelease.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverOnPath.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/broods/WanderingPivot.h"

DEFINE_WAVE_CLASS(WaveChickensNChicks)
DEFINE_WAVE_MESSAGE(WaveChickensNChicks, CreateWave, 0x18cab748u)

namespace {

constexpr float HALF_PI = 1.5707964f;
constexpr int BROODS = 3;
constexpr int FLOCKS = 4;          // a brood's flocks of chicks
constexpr int FLOCK_SIZE = 4;
constexpr int CHICKEN_FRAMES[] = {12, 16, 20, 24};
constexpr float RING = 60.0f;      // units
constexpr float RING_RATE = 0.5f;  // laps a second
constexpr float CHICK_SPACING = 0.1f; // laps between neighbouring chicks
constexpr double FLOCK_DELAY = 1.0;   // seconds
constexpr double CHICK_INTERVAL = 0.25;
constexpr float CHICK_BLEND_RATE = 0.5f; // per second
constexpr double CHICK_LEG = 6.0;        // seconds
constexpr float CHICKEN_BLEND_RATE = 0.5f;
constexpr float ENTRY_HEIGHT = 1.15f; // half heights
constexpr int LOOK_AT_PLAYER = 2;

} // namespace

WaveChickensNChicks::WaveChickensNChicks()
{
    applyIndexedSettings(*this);
}

void WaveChickensNChicks::local_createWave()
{
    WaveScript s;
    const float halfW = s.halfWidth(), halfH = s.halfHeight();

    // A counter-clockwise ring round its origin, a lap in 2 s.
    auto* ring = s.spawnInto<PathObject>(s.pathLayer(), [](PathObject& p) { p.setMotion(0, RING_RATE, 0.0f); });
    // Four knots at 0, 90, 180 and 270 degrees, each tangent half the radius (30 units).
    ring->addKnot({RING, 0.0f, 0.0f}, {0.0f, RING / 2.0f, 0.0f});
    ring->addKnot({0.0f, RING, 0.0f}, {-RING / 2.0f, 0.0f, 0.0f});
    ring->addKnot({-RING, 0.0f, 0.0f}, {0.0f, -RING / 2.0f, 0.0f});
    ring->addKnot({0.0f, -RING, 0.0f}, {RING / 2.0f, 0.0f, 0.0f});
    ring->closePath();

    WanderingPivot pivots[BROODS];
    for (int j = 0; j < BROODS; ++j) {
        const float t = static_cast<float>(j) / 2.0f;
        // t = 0, 0.5, 1 gives x = -halfW/2, 0, halfW/2; a bottom of 0 keeps each box between 0 and
        // 0.8 half heights.
        pivots[j] = spawnWanderingPivot(s, -halfW / 2.0f + t * halfW, 0.0f);
    }

    for (int r = 0; r < BROODS; ++r) {
        const float t = static_cast<float>(r) / 2.0f;
        // ex = -halfW, 0, halfW, so broods enter over the top-left corner, the top centre and the
        // top-right corner.
        const float ex = -halfW + t * 2.0f * halfW, ey = ENTRY_HEIGHT * halfH;
        const WanderingPivot& pivot = pivots[r];

        // init(1) is the cap: the header's rule is that a brood's next flock comes only when the
        // current one is gone.
        auto* chicks = s.spawnEnemy<EnemyGroupCappedRelease>([](EnemyGroupCappedRelease& g) { g.init(1); });
        for (int f = 0; f < FLOCKS; ++f) {
            auto* flock = s.make<EnemyGroupTimedRelease>(
                [](EnemyGroupTimedRelease& g) { g.init(FLOCK_DELAY, CHICK_INTERVAL, CHICK_INTERVAL); });
            chicks->addMember(flock);
            for (int k = 0; k < FLOCK_SIZE; ++k) {
                auto* chick = s.make<Chick>([](Chick& c) { c.init(); });
                flock->addMember(chick);
                s.placeAt(*chick, ex, ey, 0.0f);
                auto* leg = s.make<MoverOnPath>(
                    [&](MoverOnPath& m) { m.setup(ring, -CHICK_SPACING * static_cast<float>(k)); });
                // The level anchor keeps the ring unrotated while the wandering anchor swings.
                leg->setTarget(pivot.level);
                leg->setBlendIn(blend::LINEAR, CHICK_BLEND_RATE);
                leg->setDuration(CHICK_LEG);
                s.queue(*chick, *leg);
            }
        }

        auto* chickens = s.spawnEnemy<EnemyGroupCappedRelease>([](EnemyGroupCappedRelease& g) { g.init(1); });
        // One chicken per frame in the table: four chickens a brood, one out at a time.
        for (int frame : CHICKEN_FRAMES) {
            auto* chicken = s.make<Chicken>([](Chicken& c) { c.init(); });
            chickens->addMember(chicken);
            chicken->setSkin(0, frame);
            chicken->setLookMode(LOOK_AT_PLAYER);
            s.setRotationMode(*chicken, rotation::TILT_HALF);
            // The entry heading matches the ride's HALF_PI, so the heading holds through the
            // glide.
            s.placeAt(*chicken, ex, ey, HALF_PI);
            auto* ride = s.make<MoverPoint>([](MoverPoint& m) { m.setPoint({0.0f, 0.0f, 0.0f}, HALF_PI); });
            ride->setBlendIn(blend::SINE_IN_OUT, CHICKEN_BLEND_RATE);
            // Point (0, 0, 0) relative to the wandering anchor, so the chicken sits on it and
            // follows its hops.
            ride->setTarget(pivot.wandering);
            s.queue(*chicken, *ride);
        }
    }
}
