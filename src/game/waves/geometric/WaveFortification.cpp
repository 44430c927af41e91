/*
 * Builds three walls, each with two timed releases. One lets the wall's barriers dive in a quarter
 * second apart onto a circle centred far above the field. The other lets the wall's squad out
 * after 2 s to sweep along a three-knot arc just inside that wall. Each wall's path is spawned
 * before its squad, because every sweep leg refers to it. Barrier ends, path knots and dive
 * tangents all use one circle centre, with radii shrinking from the outer wall inward. A safebox
 * is then placed and queued to glide down and circle.
 */
#include "game/waves/geometric/WaveFortification.h"

#include "game/enemies/barriers/Barrier1.h"
#include "game/enemies/barriers/Barrier2.h"
#include "game/enemies/barriers/Barrier3.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chickens/ChickenShooter.h"
#include "game/enemies/safeboxes/Safebox.h"
#include "game/enemies/ufos/UfoBomber.h"
#include "game/enemies/ufos/UfoGunner.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverAlongPath.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverLissajous.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"

#include <cmath>
#include <numbers>

DEFINE_WAVE_CLASS(WaveFortification)
DEFINE_WAVE_MESSAGE(WaveFortification, CreateWave, 0x13349f2eu)

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr int WALLS = 3;
// Per wall and squad, outermost (lowest) first.
constexpr int BARRIERS[WALLS] = {11, 7, 6};
constexpr int SQUAD[WALLS] = {8, 6, 4};
constexpr double SQUAD_INTERVAL[WALLS] = {1.0, 1.333, 2.0}; // seconds
constexpr double WALL_DELAY[WALLS] = {0.0, 0.125, 0.25};    // seconds
constexpr double WALL_INTERVAL = 0.25;
constexpr double SQUAD_DELAY = 2.0;
constexpr float BELOW = 1.5f * PI; // straight below the circles' centre

constexpr float CENTRE_HEIGHT = 2.0f; // half heights above the field's centre
constexpr float OUTER_RADIUS = 2.5f;  // half heights
constexpr float WALL_INSET[WALLS] = {0.0f, 100.0f, 200.0f};
constexpr float PATH_INSIDE = 50.0f;      // units inside its wall
constexpr float WALL_SPREAD[WALLS] = {0.1875f * PI, 0.175f * PI, 0.175f * PI};
constexpr float WALL_ARC[WALLS] = {0.0f, PI / 32.0f, PI / 16.0f};
constexpr float PATH_HALF_SPAN[WALLS] = {0.15f * PI, 0.1375f * PI, 0.1375f * PI};

constexpr float ENTRY_HEIGHT = 1.15f;       // half heights: above the top edge
constexpr float DIVE_TANGENT = 200.0f;
constexpr float DIVE_RATE = 0.5f;           // half the dive a second
constexpr float SWEEP_RATE = 0.25f;         // of the path a second: 4 s a pass
constexpr float SWEEP_BLEND_RATE = 0.5f;    // per second
constexpr int SQUAD_FRAME[WALLS] = {4, 12, 20};

constexpr float BOX_START = 1.15f * 1.2f;   // half heights
constexpr float BOX_REST = 0.8f;            // half heights
constexpr float BOX_BLEND_RATE = 0.125f;    // per second: 8 s
constexpr double BOX_GLIDE = 8.0;           // seconds
constexpr float LOOP_RADIUS = 60.0f;
constexpr float LOOP_RATE = 0.1f;           // loops a second

Vector3 onCircle(float radius, float angle, float centreY)
{
    return {radius * std::cos(angle), centreY + radius * std::sin(angle), 0.0f};
}

// The walls' and paths' circles are centred twice the half height above
// the field's centre, so that the arcs bulge downward; units at the wave's
// scale.
float wallRadius(int wall, float halfHeight)
{
    // Example: wall 0 has radius 2.5 h, so its lowest barrier rests at y = 2 h - 2.5 h = -0.5 h;
    // wall 2 rests 200 units higher.
    return OUTER_RADIUS * halfHeight - WALL_INSET[wall];
}

float pathRadius(int wall, float halfHeight)
{
    return wallRadius(wall, halfHeight) - PATH_INSIDE;
}

// Barrier i of the wall on its circle; the middle wall is laid right to
// left.
float barrierAngle(int wall, int i)
{
    // t runs from -1 to 1 across the wall, so every wall needs at least two barriers or this
    // divides by zero. Example for wall 0: i = 0 gives 1.3125 pi, i = 5 gives 1.5 pi, and i = 10
    // gives 1.6875 pi.
    const float t = 2.0f * static_cast<float>(i) / static_cast<float>(BARRIERS[wall] - 1) - 1.0f;
    return BELOW + (wall == 1 ? -t : t) * WALL_SPREAD[wall];
}

Barrier* makeBarrier(WaveScript& s, int wall)
{
    const float arc = WALL_ARC[wall];
    const auto setUp = [arc](Barrier& b) { b.construct(nullptr, 1.0f, 1.0f, arc, 0.0f); };
    if (wall == 0)
        return s.make<Barrier1>(setUp);
    if (wall == 1)
        return s.make<Barrier2>(setUp);
    return s.make<Barrier3>(setUp);
}

Enemy* makeSquadMember(WaveScript& s, int wall, bool bArmed)
{
    // Unarmed waves use a striped chicken on every wall. Armed waves use a metal shooter on wall
    // 0, a gunner UFO on wall 1 and a bomber UFO on wall 2.
    if (!bArmed || wall == 0) {
        Chicken* chicken = bArmed ? s.make<ChickenShooter>([](ChickenShooter& c) { c.init(); })
                                  : s.make<Chicken>([](Chicken& c) { c.init(); });
        chicken->setSkin(bArmed ? Chicken::SKIN_METAL : Chicken::SKIN_STRIPES, SQUAD_FRAME[wall]);
        s.setRotationMode(*chicken, rotation::TILT_HALF);
        return chicken;
    }
    Enemy* ufo = wall == 1 ? static_cast<Enemy*>(s.make<UfoGunner>([](UfoGunner& u) { u.init(); }))
                           : static_cast<Enemy*>(s.make<UfoBomber>([](UfoBomber& u) { u.init(); }));
    s.setRotationMode(*ufo, rotation::LEVEL);
    return ufo;
}

} // namespace

WaveFortification::WaveFortification()
{
    applyIndexedSettings(*this);
}

void WaveFortification::local_createWave()
{
    WaveScript s;
    const float h = s.halfHeight();
    const float centreY = CENTRE_HEIGHT * h;
    const Vector3 entry{0.0f, ENTRY_HEIGHT * h, 0.0f};
    const bool bArmed = variant == 1;

    for (int w = 0; w < WALLS; ++w) {
        // The last barrier of wall 0 leaves at 10 × 0.25 = 2.5 s, and the last of wall 1 at 0.125
        // + 6 × 0.25 = 1.625 s.
        auto* wallQueue = s.spawnEnemy<EnemyGroupTimedRelease>(
            [w](EnemyGroupTimedRelease& g) { g.init(WALL_DELAY[w], WALL_INTERVAL, WALL_INTERVAL); });
        const float radius = wallRadius(w, h);
        for (int i = 0; i < BARRIERS[w]; ++i) {
            Barrier* barrier = makeBarrier(s, w);
            wallQueue->addMember(barrier);
            barrier->setNonEssential();
            s.setRotationMode(*barrier, rotation::HEADING);
            // Arrives moving away from the centre: it ends lying along its
            // arc, and stays.
            const float a = barrierAngle(w, i);
            // With true, the rate is a fraction of the curve per second, so every dive takes 2 s
            // whatever its length.
            auto* dive = s.make<MoverBezier>([](MoverBezier& m) { m.setSpeed(DIVE_RATE, true); });
            dive->addKnot(entry, {0.0f, -DIVE_TANGENT, 0.0f});
            dive->addKnot(onCircle(radius, a, centreY), {DIVE_TANGENT * std::cos(a), DIVE_TANGENT * std::sin(a), 0.0f});
            s.queue(*barrier, *dive);
        }

        auto* path = s.spawnInto<PathObject>(s.pathLayer(), [](PathObject& p) { p.setMotion(0, 0.0f, 0.0f); });
        const float pr = pathRadius(w, h);
        for (int k = 0; k < 3; ++k) {
            // k = 0, 1 and 2 give BELOW + span, BELOW and BELOW - span, so the path runs right to
            // left. Each tangent has length pr / 10 and points at angle b - pi/2, which is
            // straight left when b = BELOW.
            const float b = BELOW + static_cast<float>(1 - k) * PATH_HALF_SPAN[w];
            const float t = pr / 10.0f;
            path->addKnot(onCircle(pr, b, centreY), {t * std::cos(b - PI / 2.0f), t * std::sin(b - PI / 2.0f), 0.0f});
        }

        // Members leave at 2 s plus one interval each: wall 0's eighth leaves at 2 + 7 × 1.0 = 9
        // s, and wall 2's fourth at 2 + 3 × 2.0 = 8 s.
        auto* squad = s.spawnEnemy<EnemyGroupTimedRelease>(
            [w](EnemyGroupTimedRelease& g) { g.init(SQUAD_DELAY, SQUAD_INTERVAL[w], SQUAD_INTERVAL[w]); });
        for (int m = 0; m < SQUAD[w]; ++m) {
            Enemy* member = makeSquadMember(s, w, bArmed);
            squad->addMember(member);
            s.setLoop(*member, loop::afterFirst(1));
            s.placeAt(*member, entry.x, entry.y, -PI / 2.0f);
            // Each member gets two legs on the same path, 0 to 1 and then 1 to 0, each taking 4 s.
            // The return leg flips the heading so the member faces the way it moves.
            for (const bool bBack : {false, true}) {
                auto* sweep = s.make<MoverAlongPath>([&](MoverAlongPath& leg) {
                    leg.setup(path, bBack ? 1.0f : 0.0f, bBack ? 0.0f : 1.0f, easing::SINE_IN_OUT, SWEEP_RATE);
                });
                sweep->setBlendIn(blend::SINE_IN_OUT, SWEEP_BLEND_RATE);
                if (bBack)
                    sweep->setFlipHeading(true);
                s.queue(*member, *sweep);
            }
        }
    }

    auto* box = s.spawnEnemy<Safebox>();
    box->setNonEssential();
    s.placeAt(*box, 0.0f, BOX_START * h, 0.0f);
    auto* glide = s.make<MoverPoint>([&](MoverPoint& m) { m.setPoint({0.0f, BOX_REST * h, 0.0f}, 0.0f); });
    glide->setBlendIn(blend::SINE_IN_OUT, BOX_BLEND_RATE);
    // The 0.125-per-second blend matches the 8 s duration.
    glide->setDuration(BOX_GLIDE);
    s.queue(*box, *glide);
    // The box circles with radius 60 units at 0.1 loops a second, so one loop takes 10 s; its
    // linear blend takes 8 s.
    auto* circle = s.make<MoverLissajous>([](MoverLissajous& m) { m.setup(LOOP_RADIUS, LOOP_RATE, 0.0f, 0.0f); });
    circle->setBlendIn(blend::LINEAR, BOX_BLEND_RATE);
    s.queue(*box, *circle);
}
