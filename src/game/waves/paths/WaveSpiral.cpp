#include "game/waves/paths/WaveSpiral.h"

#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverAlongPath.h"
#include "game/objects/movers/MoverRemove.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/WaveStarts.h"

DEFINE_WAVE_CLASS(WaveSpiral)
DEFINE_WAVE_MESSAGE(WaveSpiral, CreateWave, 0x8275fa28u)
DEFINE_WAVE_MESSAGE(WaveSpiral, Start, 0xc5fe02afu)

namespace {

constexpr int TURNS = 11;              // knots from side to side
constexpr float OUTER_SWING = 0.9f;    // half widths: the first turn's side
constexpr float SWING_SHRINK = 0.8f;   // half widths lost over all turns
constexpr float OUTER_TANGENT = 400.0f;
constexpr float TANGENT_SHRINK = 350.0f;
constexpr float LAST_X = -0.1f;        // half widths: the straight drop out
constexpr float ENTRY_HEIGHT = 2.0f;   // half heights
constexpr float EXIT_DEPTH = -1.15f;   // half heights
constexpr float EXIT_TANGENT = 50.0f;
constexpr int RUNNERS = 65;
constexpr int CHICKEN_EVERY = 8;       // every eighth runner is a chicken
constexpr double RELEASE_GAP = 0.25;   // seconds
constexpr float RUN_RATE = 0.05f;      // path a second: 20 s for the whole run
constexpr int LOOK_AT_SHIP = 2;

} // namespace

WaveSpiral::WaveSpiral()
{
    applyIndexedSettings(*this);
}

void WaveSpiral::start()
{
    runIndexedStart(*this);
}

void WaveSpiral::local_createWave()
{
    WaveScript s;
    const float halfW = s.halfWidth();
    const float halfH = s.halfHeight();

    auto* path = s.spawnInto<PathObject>(s.pathLayer(), [](PathObject& p) { p.setMotion(0, 0.0f, 0.0f); });
    path->addKnot({-OUTER_SWING * halfW, ENTRY_HEIGHT * halfH, 0.0f}, {0.0f, -1.0f, 0.0f});
    for (int c = 0; c < TURNS; ++c) {
        // Left on even turns, right on odd ones; each narrower and flatter.
        const float t = static_cast<float>(c) / static_cast<float>(TURNS - 1);
        const float side = c % 2 ? 1.0f : -1.0f;
        path->addKnot({side * (OUTER_SWING - SWING_SHRINK * t) * halfW, 0.0f, 0.0f},
                      {0.0f, side * (OUTER_TANGENT - TANGENT_SHRINK * t), 0.0f});
    }
    path->addKnot({LAST_X * halfW, EXIT_DEPTH * halfH, 0.0f}, {0.0f, -EXIT_TANGENT, 0.0f});

    auto* release = s.spawnEnemy<EnemyGroupTimedRelease>(
        [](EnemyGroupTimedRelease& g) { g.init(0.0, RELEASE_GAP, RELEASE_GAP); });
    for (int k = 0; k < RUNNERS; ++k) {
        Enemy* runner = nullptr;
        if (k % CHICKEN_EVERY == 0) {
            auto* chicken = s.make<Chicken>([](Chicken& c) { c.init(); });
            chicken->setSkin(0, k); // the sheet wraps frames past its end
            chicken->setLookMode(LOOK_AT_SHIP);
            runner = chicken;
        } else {
            runner = s.make<Chick>([](Chick& c) { c.init(); });
        }
        release->addMember(runner);
        // Loop 2: both legs are dropped once flown.
        s.setLoop(*runner, loop::afterFirst(1));
        auto* run = s.make<MoverAlongPath>([&](MoverAlongPath& m) { m.setup(path, 0.0f, 1.0f, easing::LINEAR, RUN_RATE); });
        s.queue(*runner, *run);
        auto* remove = s.make<MoverRemove>();
        s.queue(*runner, *remove);
    }
}
