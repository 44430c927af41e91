/*
 * Builds two 24-car supply trains on one shared route. The route rises from below the bottom
 * centre, swings out to one side, crosses the upper centre and comes down the other side to leave
 * below the bottom edge. A capped-release group, initialised with 1, holds both kill-limit trains.
 * Every car rides the route on its own MoverAlongPath from 0 to 1 at 0.1 routes a second. Variant
 * 1 mirrors the route through m = -1 and makes the tail car a DroidB.
 */
#include "game/waves/droids/WaveDroidsPath.h"

#include "game/objects/EnemyGroupCappedRelease.h"
#include "game/objects/EnemyGroupKillLimit.h"
#include "game/objects/FlightModes.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverAlongPath.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/droids/DroidPlanetSpeech.h"
#include "game/waves/droids/DroidTrain.h"

DEFINE_WAVE_CLASS(WaveDroidsPath)
DEFINE_WAVE_MESSAGE(WaveDroidsPath, Start, 0x19b55716u)
DEFINE_WAVE_MESSAGE(WaveDroidsPath, CreateWave, 0x35e44fefu)

namespace {

constexpr int TRAINS = 2;
constexpr int CARS = 24;
constexpr int KILL_LIMIT = 2;
constexpr double CAR_STEP = 0.25; // seconds between cars
constexpr float ROUTE_RATE = 0.1f; // routes a second: 10 s a run
constexpr float DANGER_RADIUS = 100.0f;
constexpr float DANGER_DEPTH = 0.4f; // of the logical screen's height, below the centre

} // namespace

WaveDroidsPath::WaveDroidsPath()
{
    applyIndexedSettings(*this);
}

void WaveDroidsPath::start()
{
    Wave::start();
    showZoneLabel(0.0f, -DANGER_DEPTH * LOGICAL_HEIGHT * playfieldScale, 0.0f, DANGER_RADIUS, false);
    WaveScript s;
    s.speech(DroidPlanetSpeech::galaxyText(getClass()->id, variant));
}

void WaveDroidsPath::local_createWave()
{
    WaveScript s;
    const float w = s.halfWidth(), h = s.halfHeight();
    const float m = variant == 0 ? 1.0f : -1.0f; // the mirror
    // below is 1.265 half heights under the centre, the same depth as the off-screen entry of the
    // other droid waves. With h = 300 it is -379.5.
    const auto below = static_cast<float>(h * 1.15 * -1.1);

    // Up one side from below the bottom centre, over the top centre, down
    // the other side and out below the bottom edge.
    auto* route = s.spawnInto<PathObject>(s.pathLayer(), [](PathObject& p) { p.setMotion(0, 0.0f, 0.0f); });
    // The route starts straight up, under the centre.
    route->addKnot({0.0f, below, 0.0f}, {0.0f, 400.0f, 0.0f});
    // In variant 0 the route swings right to 0.8 W first; in variant 1 it swings left.
    route->addKnot({0.8f * m * w, 0.0f, 0.0f}, {0.0f, 200.0f, 0.0f});
    route->addKnot({0.0f, 0.5f * h, 0.0f}, {0.0f, -300.0f, 0.0f});
    route->addKnot({-0.8f * m * w, 0.0f, 0.0f}, {0.0f, -300.0f, 0.0f});
    // The last knot sits under the far side, so the trains leave downward away from where they
    // came in.
    route->addKnot({-0.8f * m * w, below, 0.0f}, {0.0f, -1.0f, 0.0f});

    auto* release = s.spawnEnemy<EnemyGroupCappedRelease>([](EnemyGroupCappedRelease& g) { g.init(1); });
    for (int i = 0; i < TRAINS; ++i) {
        auto* train = s.make<EnemyGroupKillLimit>([](EnemyGroupKillLimit& g) { g.init(KILL_LIMIT); });
        release->addMember(train);
        for (int j = 0; j < CARS; ++j) {
            DroidTrain::Car kind = DroidTrain::Car::Bubble;
            // The lead car is always a DroidA. The tail car is a DroidA in variant 0 and a DroidB
            // in variant 1. The other 22 cars are bubbles.
            if (j == 0)
                kind = DroidTrain::Car::DroidA;
            else if (j == CARS - 1)
                kind = variant == 0 ? DroidTrain::Car::DroidA : DroidTrain::Car::DroidB;
            // The wait comes from the same carWait setting that the other tail-droid trains use,
            // with cars 0.25 s apart.
            DroidTrain::addCar(s, *train, kind, DroidTrain::carWait(j, CARS, CAR_STEP, true), [&] {
                return static_cast<Mover*>(s.make<MoverAlongPath>(
                    [&](MoverAlongPath& a) { a.setup(route, 0.0f, 1.0f, easing::LINEAR, ROUTE_RATE); }));
            });
        }
    }
}
