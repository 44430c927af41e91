#include "game/waves/circus/WaveThreeRingCircus.h"

#include "game/enemies/astronauts/Astronaut.h"
#include "game/enemies/barriers/Barrier3.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverOnPath.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/WaveStarts.h"

#include <cmath>
#include <numbers>

DEFINE_WAVE_CLASS(WaveThreeRingCircus)
DEFINE_WAVE_MESSAGE(WaveThreeRingCircus, CreateWave, 0x0f487f4eu)
DEFINE_WAVE_MESSAGE(WaveThreeRingCircus, Start, 0x42933e15u)

namespace {

constexpr float PI = std::numbers::pi_v<float>;

constexpr int RINGS = 3;
constexpr float RING_SPREAD = 100.0f; // units from the field's centre to a ring's
constexpr float ORBIT = 200.0f;       // units: the astronauts' circle
constexpr float ORBIT_RATE = 0.05f;   // turns a second
constexpr float DANCE = 100.0f;       // units: the chickens' circle
constexpr float DANCE_RATE = 0.5f;    // turns a second
constexpr float ANCHOR_ENTRY = 2.0f;  // half heights above the centre
constexpr float GLIDE_RATE = 0.5f;    // per second: 2 s down onto the centre
constexpr float BARRIER_ARC = 0.33f * PI;
constexpr int CHICKENS = 48;
constexpr double CHICKEN_GAP = 0.25;  // seconds
constexpr float CHICKEN_ENTRY = 1.15f; // half heights above the centre
constexpr int PLACES = 16;            // places round the dance circle
constexpr float DANCE_BLEND_RATE = 0.5f; // per second: 2 s onto the next circle
constexpr double DANCE_SECONDS = 4.0;

// A closed counter-clockwise circle of `radius` whose progress runs at
// `rate` turns a second, in the path layer.
PathObject* circle(WaveScript& s, float radius, float rate)
{
    auto* path = s.spawnInto<PathObject>(s.pathLayer(), [&](PathObject& p) { p.setMotion(0, rate, 0.0f); });
    const float t = radius / 2.0f; // tangent length of a four-knot circle here
    path->addKnot({radius, 0.0f, 0.0f}, {0.0f, t, 0.0f});
    path->addKnot({0.0f, radius, 0.0f}, {-t, 0.0f, 0.0f});
    path->addKnot({-radius, 0.0f, 0.0f}, {0.0f, -t, 0.0f});
    path->addKnot({0.0f, -radius, 0.0f}, {t, 0.0f, 0.0f});
    path->closePath();
    return path;
}

} // namespace

WaveThreeRingCircus::WaveThreeRingCircus()
{
    applyIndexedSettings(*this);
}

void WaveThreeRingCircus::start()
{
    runIndexedStart(*this);
}

void WaveThreeRingCircus::local_createWave()
{
    WaveScript s;
    const float halfH = s.halfHeight();
    PathObject* orbit = circle(s, ORBIT, ORBIT_RATE);
    PathObject* dance = circle(s, DANCE, DANCE_RATE);

    AnchorEnemy* orbiters[RINGS] = {};
    for (int r = 0; r < RINGS; ++r) {
        // -90, 30 and 150 degrees: a triangle round the centre.
        const float theta = -PI / 2.0f + 2.0f * PI * static_cast<float>(r) / static_cast<float>(RINGS);
        const float cx = RING_SPREAD * std::cos(theta), cy = RING_SPREAD * std::sin(theta);

        auto* centre = s.spawnEnemy<AnchorEnemy>();
        s.placeAt(*centre, cx, ANCHOR_ENTRY * halfH, 0.0f);
        auto* glide = s.make<MoverPoint>([&](MoverPoint& m) { m.setPoint({cx, cy, 0.0f}, 0.0f); });
        glide->setBlendIn(blend::QUADRATIC_OUT, GLIDE_RATE);
        s.queue(*centre, *glide);

        auto* barrier = s.spawnEnemy<Barrier3>([](Barrier3& b) { b.construct(nullptr, 1.0f, 1.0f, BARRIER_ARC, 0.0f); });
        barrier->setNonEssential();
        s.placeAt(*barrier, 0.0f, 0.0f, theta, centre);

        auto* orbiter = s.spawnEnemy<AnchorEnemy>();
        auto* lap = s.make<MoverOnPath>(
            [&](MoverOnPath& m) { m.setup(orbit, static_cast<float>(r) / static_cast<float>(RINGS)); });
        lap->setTarget(centre);
        s.queue(*orbiter, *lap);
        orbiters[r] = orbiter;

        auto* astronaut = s.spawnEnemy<Astronaut>();
        s.placeAt(*astronaut, 0.0f, 0.0f, 0.0f, orbiter);
    }

    auto* troupe = s.spawnEnemy<EnemyGroupTimedRelease>(
        [](EnemyGroupTimedRelease& g) { g.init(0.0, CHICKEN_GAP, CHICKEN_GAP); });
    for (int j = 0; j < CHICKENS; ++j) {
        auto* chicken = s.make<Chicken>([](Chicken& c) { c.init(); });
        troupe->addMember(chicken);
        chicken->setLookMode(Chicken::LOOK_AT_PLAYER);
        chicken->setSkin(0, j);
        // The placement point is dropped once, the three dances repeat.
        s.setLoop(*chicken, loop::afterFirst(1));
        s.placeAt(*chicken, 0.0f, CHICKEN_ENTRY * halfH, 0.0f);
        for (AnchorEnemy* orbiter : orbiters) {
            // Past one turn for j > 16: the closed circle wraps it.
            auto* step = s.make<MoverOnPath>(
                [&](MoverOnPath& m) { m.setup(dance, -static_cast<float>(j) / static_cast<float>(PLACES)); });
            step->setTarget(orbiter);
            step->setBlendIn(blend::LINEAR, DANCE_BLEND_RATE);
            step->setDuration(DANCE_SECONDS);
            s.queue(*chicken, *step);
        }
    }
}
