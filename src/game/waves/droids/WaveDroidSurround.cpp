/*
 * Builds supply trains on four fixed routes round the centre. Each route is a PathObject whose
 * knots come from ROUTE_KNOTS, scaled by the half extents. Each train is a kill-limit group whose
 * cars ride the route with MoverAlongPath. A capped-release group, initialised with 1, holds the
 * work. In variant 0 it holds three trains of 20 directly, on routes 0 to 2. In variant 1 it holds
 * two plain squads, each with four trains of 10 on all four routes. Both ends of every train are
 * droids; the cars between are bubbles.
 */
#include "game/waves/droids/WaveDroidSurround.h"

#include "game/objects/EnemyGroup.h"
#include "game/objects/EnemyGroupCappedRelease.h"
#include "game/objects/EnemyGroupKillLimit.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverAlongPath.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/droids/DroidPlanetSpeech.h"
#include "game/waves/droids/DroidTrain.h"

DEFINE_WAVE_CLASS(WaveDroidSurround)
DEFINE_WAVE_MESSAGE(WaveDroidSurround, Start, 0x42f9c278u)
DEFINE_WAVE_MESSAGE(WaveDroidSurround, CreateWave, 0xce87a691u)

namespace {

constexpr int ROUTES = 4;
constexpr int KNOTS = 7;
// Each train group is initialised with this limit, in both variants.
constexpr int KILL_LIMIT = 2;
constexpr float ROUTE_RATE = 0.05f; // routes a second: 20 s a lap
constexpr float SAFE_RADIUS = 200.0f;

// A knot in units of the play field's half extents: x in W, y in H; the
// tangent in units.
struct Knot {
    // x and y are multiples of the half width and half height. tx and ty are not scaled.
    double x, y;
    float tx, ty;
};

// Beyond the edges: 1.1 x 1.1 half widths, 1.15 x 1.1 half heights.
constexpr double SIDE = 1.1 * 1.1;
// SIDE is 1.21 half widths and TOP is 1.265 half heights, just past the edges.
constexpr double TOP = 1.15 * 1.1;

// Each route enters beyond one edge, runs one lap anticlockwise round the
// ellipse of half axes 0.8 W and 0.8 H, and leaves past the opposite edge.
constexpr Knot ROUTE_KNOTS[ROUTES][KNOTS] = {
    {{-SIDE, -0.8, 1, 0}, {0, -0.8, 200, 0}, {0.8, 0, 0, 200}, {0, 0.8, -200, 0}, {-0.8, 0, 0, -200},
     {0, -0.8, 200, 0}, {SIDE, -0.8, 200, 0}},
    {{0.8, -TOP, 0, 1}, {0.8, 0, 0, 200}, {0, 0.8, -200, 0}, {-0.8, 0, 0, -200}, {0, -0.8, 200, 0},
     {0.8, 0, 0, 200}, {0.8, TOP, 0, 200}},
    {{SIDE, 0.8, -1, 0}, {0, 0.8, -200, 0}, {-0.8, 0, 0, -200}, {0, -0.8, 200, 0}, {0.8, 0, 0, 200},
     {0, 0.8, -200, 0}, {-SIDE, 0.8, -200, 0}},
    {{-0.8, TOP, 0, -1}, {-0.8, 0, 0, -200}, {0, -0.8, 200, 0}, {0.8, 0, 0, 200}, {0, 0.8, -200, 0},
     {-0.8, 0, 0, -200}, {-0.8, -TOP, 0, -200}},
};

} // namespace

WaveDroidSurround::WaveDroidSurround()
{
    applyIndexedSettings(*this);
}

void WaveDroidSurround::start()
{
    Wave::start();
    // The ring sits at the field's centre with radius 200. Its flag is true here, where the danger
    // rings of the other droid waves pass false.
    showZoneLabel(0.0f, 0.0f, 0.0f, SAFE_RADIUS, true);
    WaveScript s;
    s.speech(DroidPlanetSpeech::galaxyText(getClass()->id, variant));
}

void WaveDroidSurround::local_createWave()
{
    WaveScript s;
    const double w = s.halfWidth(), h = s.halfHeight();
    const bool bSquads = variant == 1;

    // Zero-initialised, then each entry is filled in the loop below before any train reads it.
    PathObject* routes[ROUTES] = {};
    for (int k = 0; k < ROUTES; ++k) {
        // The route's own motion is set with a zero rate. The cars move along it; the path does
        // not move.
        routes[k] = s.spawnInto<PathObject>(s.pathLayer(), [](PathObject& p) { p.setMotion(0, 0.0f, 0.0f); });
        for (const Knot& knot : ROUTE_KNOTS[k])
            routes[k]->addKnot({static_cast<float>(w * knot.x), static_cast<float>(h * knot.y), 0.0f},
                               {knot.tx, knot.ty, 0.0f});
    }

    auto* release = s.spawnEnemy<EnemyGroupCappedRelease>([](EnemyGroupCappedRelease& g) { g.init(1); });
    // Variant 1 sends twice as many runs with fewer, more tightly spaced cars per train: 2 squads
    // × 4 trains × 10 cars, against 1 × 3 × 20.
    const int squads = bSquads ? 2 : 1;
    const int trains = bSquads ? 4 : 3;
    const int cars = bSquads ? 10 : 20;
    const double step = bSquads ? 0.25 : 0.35; // seconds between cars
    for (int q = 0; q < squads; ++q) {
        EnemyGroup* squad = nullptr;
        if (bSquads) {
            // Squads exist only in variant 1. In variant 0, squad stays null and the trains go
            // straight into the release group.
            squad = s.make<EnemyGroup>([](EnemyGroup& g) { g.init(); });
            release->addMember(squad);
        }
        for (int k = 0; k < trains; ++k) {
            auto* train = s.make<EnemyGroupKillLimit>([](EnemyGroupKillLimit& g) { g.init(KILL_LIMIT); });
            if (squad)
                squad->addMember(train);
            else
                release->addMember(train);
            // Train k always uses route k. Variant 0 makes only three trains, so route 3 carries
            // no cars there.
            PathObject* route = routes[k];
            for (int j = 0; j < cars; ++j) {
                // The first and last cars are droids, so each train has exactly two droids.
                const bool bDroid = j == 0 || j == cars - 1;
                DroidTrain::addCar(s, *train, bDroid ? DroidTrain::Car::DroidA : DroidTrain::Car::Bubble,
                                   DroidTrain::carWait(j, cars, step, true), [&] {
                                       return static_cast<Mover*>(s.make<MoverAlongPath>([&](MoverAlongPath& a) {
                                           // Each car gets its own MoverAlongPath, which runs the
                                           // whole route from 0 to 1 at 0.05 routes a second.
                                           a.setup(route, 0.0f, 1.0f, 0, ROUTE_RATE);
                                       }));
                                   });
            }
        }
    }
}
