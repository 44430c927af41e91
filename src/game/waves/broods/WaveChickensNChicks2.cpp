/*
 * Lays two rings and three wandering pivots with a box bottom of -0.2 half heights. A single
 * capped queue feeds three timed flocks of 32 chicks onto the outer ring; each chick loops through
 * one leg per pivot. Each column then gets a capped queue of three flocks of ten chickens on the
 * inner ring round its level pivot. It also gets a capped queue of three UFO gunners riding its
 * wandering pivot.
 */
#include "game/waves/broods/WaveChickensNChicks2.h"

#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/enemies/ufos/UfoGunner.h"
#include "game/objects/EnemyGroupCappedRelease.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverOnPath.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/WaveStarts.h"
#include "game/waves/broods/WanderingPivot.h"

DEFINE_WAVE_CLASS(WaveChickensNChicks2)
DEFINE_WAVE_MESSAGE(WaveChickensNChicks2, Start, 0xc05313c1u)
DEFINE_WAVE_MESSAGE(WaveChickensNChicks2, CreateWave, 0x4e04547au)

namespace {

constexpr float PI = 3.1415927f;
constexpr float HALF_PI = 1.5707964f;
constexpr int COLUMNS = 3;
constexpr int CHICK_FLOCKS = 3;
constexpr int CHICK_FLOCK_SIZE = 32;
constexpr int CHICKEN_FLOCKS = 3; // a column's
constexpr int CHICKEN_FLOCK_SIZE = 10;
constexpr int GUNNERS = 3; // a column's
constexpr float INNER = 100.0f;     // units, the chickens' ring
constexpr float OUTER = 150.0f;     // units, the chicks' ring
constexpr float RING_RATE = 0.25f;  // laps a second
constexpr float SPACING = 0.1f;     // laps between neighbours
constexpr float PIVOT_BOTTOM = -0.2f; // half heights
constexpr double FLOCK_DELAY = 1.0;   // seconds
constexpr double INTERVAL = 0.25;
constexpr float CHICK_BLEND_RATE = 0.25f; // per second
constexpr double CHICK_LEG = 5.0;         // seconds on each pivot
constexpr float CHICKEN_BLEND_RATE = 0.5f;
constexpr double CHICKEN_LEG = 6.0;
constexpr float GUNNER_BLEND_RATE = 0.5f;
constexpr float ENTRY_HEIGHT = 1.15f;        // half heights
constexpr float CHICKEN_ENTRY_HEIGHT = 1.265f; // 1.15 x 1.1 half heights
constexpr int LOOK_AT_PLAYER = 2;

// A closed ring of `radius` round its origin, tangents half the radius.
PathObject* spawnRing(WaveScript& s, float radius, float rate, float angleOffset)
{
    auto* ring = s.spawnInto<PathObject>(s.pathLayer(), [&](PathObject& p) { p.setMotion(0, rate, angleOffset); });
    // Each tangent is half the radius: 50 units for the inner ring, 75 for the outer.
    const float h = radius / 2.0f;
    ring->addKnot({radius, 0.0f, 0.0f}, {0.0f, h, 0.0f});
    ring->addKnot({0.0f, radius, 0.0f}, {-h, 0.0f, 0.0f});
    ring->addKnot({-radius, 0.0f, 0.0f}, {0.0f, -h, 0.0f});
    ring->addKnot({0.0f, -radius, 0.0f}, {h, 0.0f, 0.0f});
    ring->closePath();
    return ring;
}

} // namespace

WaveChickensNChicks2::WaveChickensNChicks2()
{
    applyIndexedSettings(*this);
}

void WaveChickensNChicks2::start()
{
    runIndexedStart(*this);
}

void WaveChickensNChicks2::local_createWave()
{
    WaveScript s;
    const float halfW = s.halfWidth(), halfH = s.halfHeight();

    // Counter-clockwise for the chickens; the chicks' runs backwards with
    // its headings turned round.
    PathObject* inner = spawnRing(s, INNER, RING_RATE, 0.0f);
    PathObject* outer = spawnRing(s, OUTER, -RING_RATE, PI);

    WanderingPivot pivots[COLUMNS];
    for (int j = 0; j < COLUMNS; ++j)
        pivots[j] = spawnWanderingPivot(s, -halfW / 2.0f + static_cast<float>(j) / 2.0f * halfW, PIVOT_BOTTOM);

    // One queue for all chicks of the wave: the next flock of 32 comes only after the one before
    // it.
    auto* chickQueue = s.spawnEnemy<EnemyGroupCappedRelease>([](EnemyGroupCappedRelease& g) { g.init(1); });
    for (int g = 0; g < CHICK_FLOCKS; ++g) {
        auto* flock = s.make<EnemyGroupTimedRelease>(
            [](EnemyGroupTimedRelease& t) { t.init(FLOCK_DELAY, INTERVAL, INTERVAL); });
        chickQueue->addMember(flock);
        for (int k = 0; k < CHICK_FLOCK_SIZE; ++k) {
            auto* chick = s.make<Chick>([](Chick& c) { c.init(); });
            flock->addMember(chick);
            s.placeAt(*chick, 0.0f, ENTRY_HEIGHT * halfH, 0.0f);
            // The placement is used once; the three pivot legs of 5 s repeat, a 15 s tour from
            // pivot 0 to 2.
            s.setLoop(*chick, loop::afterFirst(1));
            for (const WanderingPivot& pivot : pivots) {
                auto* leg = s.make<MoverOnPath>(
                    [&](MoverOnPath& m) { m.setup(outer, SPACING * static_cast<float>(k)); });
                leg->setTarget(pivot.level);
                leg->setBlendIn(blend::LINEAR, CHICK_BLEND_RATE);
                leg->setDuration(CHICK_LEG);
                s.queue(*chick, *leg);
            }
        }
    }

    for (int c = 0; c < COLUMNS; ++c) {
        // ex = -halfW, 0, halfW: each column's chickens and gunners enter above its own side or
        // the centre.
        const float ex = -halfW + static_cast<float>(c) / 2.0f * 2.0f * halfW;
        const WanderingPivot& pivot = pivots[c];
        auto* chickenQueue = s.spawnEnemy<EnemyGroupCappedRelease>([](EnemyGroupCappedRelease& g) { g.init(1); });
        for (int g = 0; g < CHICKEN_FLOCKS; ++g) {
            auto* flock = s.make<EnemyGroupTimedRelease>(
                [](EnemyGroupTimedRelease& t) { t.init(FLOCK_DELAY, INTERVAL, INTERVAL); });
            chickenQueue->addMember(flock);
            for (int k = 0; k < CHICKEN_FLOCK_SIZE; ++k) {
                auto* chicken = s.make<Chicken>([](Chicken& e) { e.init(); });
                flock->addMember(chicken);
                // Frames run from 0 for c = g = k = 0 down to -21 for c = 2, g = 2, k = 9;
                // neighbouring flocks reuse values, so c = 0, g = 1, k = 0 and c = 0, g = 0, k = 2
                // both give -2.
                chicken->setSkin(0, -4 * c - 2 * g - k);
                chicken->setLookMode(LOOK_AT_PLAYER);
                s.placeAt(*chicken, ex, CHICKEN_ENTRY_HEIGHT * halfH, 0.0f);
                auto* leg = s.make<MoverOnPath>(
                    [&](MoverOnPath& m) { m.setup(inner, -SPACING * static_cast<float>(k)); });
                leg->setTarget(pivot.level);
                leg->setBlendIn(blend::LINEAR, CHICKEN_BLEND_RATE);
                leg->setDuration(CHICKEN_LEG);
                s.queue(*chicken, *leg);
            }
        }

        // Gunners come one at a time per column, three a column and nine in all.
        auto* ufoQueue = s.spawnEnemy<EnemyGroupCappedRelease>([](EnemyGroupCappedRelease& g) { g.init(1); });
        for (int u = 0; u < GUNNERS; ++u) {
            auto* gunner = s.make<UfoGunner>([](UfoGunner& e) { e.init(); });
            ufoQueue->addMember(gunner);
            s.setRotationMode(*gunner, rotation::TILT_HALF);
            // The entry heading equals the ride's HALF_PI, so the gunner keeps its heading while
            // gliding onto the pivot.
            s.placeAt(*gunner, ex, ENTRY_HEIGHT * halfH, HALF_PI);
            auto* ride = s.make<MoverPoint>([](MoverPoint& m) { m.setPoint({0.0f, 0.0f, 0.0f}, HALF_PI); });
            ride->setBlendIn(blend::SINE_IN_OUT, GUNNER_BLEND_RATE);
            ride->setTarget(pivot.wandering);
            s.queue(*gunner, *ride);
        }
    }
}
