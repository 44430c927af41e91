/*
 * Builds a wave of five stages released one at a time, each a ring of stage-number-plus-two
 * enemies. Every enemy rides inside its own carrier group, which laps a fixed closed path. The
 * enemy glides onto that carrier from outside the field and then circles it, and electric fences
 * join each enemy to the next round the ring. Stages sit in a capped-release group, carriers and
 * fences are members of their stage, and makeStageEnemy picks each stage's enemy type and beam
 * reach.
 */
#include "game/waves/surround/WaveSurroundFences.h"

#include "game/app/GlobalFunctions.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chickens/ChickenShooter.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/fences/Fence.h"
#include "game/enemies/ufos/UfoBomber.h"
#include "game/enemies/ufos/UfoGunner.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/EnemyGroupCappedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverAlongPath.h"
#include "game/objects/movers/MoverLissajous.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"

#include <cmath>
#include <numbers>
#include <vector>

DEFINE_WAVE_CLASS(WaveSurroundFences)
DEFINE_WAVE_MESSAGE(WaveSurroundFences, CreateWave, 0x5eb91f53u)

namespace {

constexpr float PI = std::numbers::pi_v<float>;

constexpr int STAGES = 5;
constexpr float PATH_SIZE = 0.9f;       // half sizes
constexpr float PATH_TANGENT = 150.0f;
constexpr float ENTRY_MARGIN = 50.0f;   // units outside the field, times the scale
constexpr float LAP_RATE = 0.1f;        // laps a second
constexpr float GLIDE_RATE = 1.0f;      // per second
constexpr double GLIDE_SECONDS = 1.0;
constexpr float LOOP_RADIUS = 60.0f;
constexpr float LOOP_RATE = 0.1f;
constexpr float CHICKEN_REACH = 35.0f;  // a beam stops this far from a chicken's centre
constexpr float UFO_REACH = 50.0f;      // and from a UFO's
constexpr float FENCE_SCALE = 1.0f;
constexpr double FENCE_ON_PER_ENEMY = 0.5; // seconds on, per enemy of the stage
constexpr double FENCE_OFF = 0.5;
constexpr double FENCE_FIRST = 2.0;     // seconds after the release
constexpr double FENCE_STAGGER = 0.5;
constexpr int LOOK_AT_SHIP = 2;
constexpr int METAL = 1;

// Stage j's enemy i, set up; its beam reach.
Enemy* makeStageEnemy(WaveScript& s, int stage, int i, float& reach)
{
    // Reach defaults to the chicken value and only the UFO stages overwrite it; stage 4 and any
    // higher stage fall to the bomber case.
    reach = CHICKEN_REACH;
    Enemy* enemy = nullptr;
    switch (stage) {
    case 0:
        enemy = s.make<Chick>([](Chick& c) { c.init(); });
        break;
    case 1: {
        auto* chicken = s.make<Chicken>([](Chicken& c) { c.init(); });
        chicken->setSkin(0, i);
        chicken->setLookMode(LOOK_AT_SHIP);
        enemy = chicken;
        break;
    }
    case 2:
        enemy = s.make<UfoGunner>([](UfoGunner& u) { u.init(); });
        reach = UFO_REACH;
        break;
    case 3: {
        auto* shooter = s.make<ChickenShooter>([](ChickenShooter& c) { c.init(); });
        shooter->setSkin(METAL, i);
        shooter->setLookMode(LOOK_AT_SHIP);
        enemy = shooter;
        break;
    }
    default:
        enemy = s.make<UfoBomber>([](UfoBomber& u) { u.init(); });
        reach = UFO_REACH;
        break;
    }
    // The reach doubles as the type test: UFO stages (2 and 4) tilt a quarter, the birds half.
    s.setRotationMode(*enemy, reach == UFO_REACH ? rotation::TILT_QUARTER : rotation::TILT_HALF);
    return enemy;
}

} // namespace

WaveSurroundFences::WaveSurroundFences()
{
    applyIndexedSettings(*this);
}

void WaveSurroundFences::local_createWave()
{
    WaveScript s;
    const float halfW = s.halfWidth(), halfH = s.halfHeight();
    // The entry rectangle is the field grown by 50 units times the play-field scale on every side,
    // so spawn points lie just off screen.
    const float m = ENTRY_MARGIN * playfieldScale;
    const FloatRect entry{-halfW - m, halfH + m, halfW + m, -halfH - m};

    // The path is built with speed 0, so it stays put while the carriers move along it. Its knots
    // sit at 0.9 half sizes right, top, left and bottom, with tangents turning anticlockwise.
    auto* path = s.spawnInto<PathObject>(s.pathLayer(), [](PathObject& p) { p.setMotion(0, 0.0f, 0.0f); });
    path->addKnot({PATH_SIZE * halfW, 0.0f, 0.0f}, {0.0f, PATH_TANGENT, 0.0f});
    path->addKnot({0.0f, PATH_SIZE * halfH, 0.0f}, {-PATH_TANGENT, 0.0f, 0.0f});
    path->addKnot({-PATH_SIZE * halfW, 0.0f, 0.0f}, {0.0f, -PATH_TANGENT, 0.0f});
    path->addKnot({0.0f, -PATH_SIZE * halfH, 0.0f}, {PATH_TANGENT, 0.0f, 0.0f});
    path->closePath();

    // One stage at a time.
    auto* stages = s.spawnEnemy<EnemyGroupCappedRelease>([](EnemyGroupCappedRelease& g) { g.init(1); });
    for (int j = 0; j < STAGES; ++j) {
        // Stage j has j + 2 enemies: 2 in the first stage, up to 6 in the fifth.
        const int n = j + 2;
        auto* stage = s.make<EnemyGroup>([](EnemyGroup& g) { g.init(); });
        stages->addMember(stage);
        std::vector<Enemy*> ring;
        std::vector<float> reach;
        for (int i = 0; i < n; ++i) {
            // p spaces the ring evenly: with n = 4 the carriers start at 0, 0.25, 0.5 and 0.75 of
            // the way round.
            const float p = static_cast<float>(i) / static_cast<float>(n);
            // The carrier laps the path for ever from p of the way round.
            auto* carrier = s.make<EnemyGroup>([](EnemyGroup& g) { g.init(); });
            stage->addMember(carrier);
            s.setRotationMode(*carrier, rotation::LEVEL);
            s.setLoop(*carrier, loop::FOREVER);
            // Each lap runs from p to p + 1, so a carrier covers one full turn per loop; at 0.1
            // laps a second a lap takes 10 s.
            auto* lap = s.make<MoverAlongPath>([&](MoverAlongPath& a) { a.setup(path, p, p + 1.0f, easing::LINEAR, LAP_RATE); });
            s.queue(*carrier, *lap);

            float r = 0.0f;
            Enemy* enemy = makeStageEnemy(s, j, i, r);
            carrier->addMember(enemy);
            // From outside the field, in the direction of its place, onto
            // the carrier in a second, then round it.
            const Vector3 start = intersectRayWithRect(0.0f, 0.0f, 0.0f, 2.0f * PI * p, entry);
            s.placeAt(*enemy, start.x, start.y, 0.0f);
            auto* glide = s.make<MoverPoint>([](MoverPoint& mp) { mp.setPoint({0.0f, 0.0f, 0.0f}, 0.0f); });
            glide->setTarget(carrier);
            glide->setBlendIn(blend::SINE_IN_OUT, GLIDE_RATE);
            glide->setDuration(GLIDE_SECONDS);
            s.queue(*enemy, *glide);
            auto* loop = s.make<MoverLissajous>([&](MoverLissajous& l) { l.setup(LOOP_RADIUS, LOOP_RATE, 0.0f, p); });
            loop->setTarget(carrier);
            loop->setBlendIn(blend::SINE_IN_OUT, GLIDE_RATE);
            s.queue(*enemy, *loop);
            ring.push_back(enemy);
            // ring and reach stay index-aligned, so fence k can look up both its ends and the
            // reach of its first enemy.
            reach.push_back(r);
        }
        // Neighbours joined round the ring; two enemies need one fence.
        for (int k = 0; k < n; ++k) {
            // With two enemies, k = 1 would join enemy 1 back to enemy 0, the same pair as k = 0,
            // so it is skipped.
            if (n == 2 && k == 1)
                continue;
            const size_t a = static_cast<size_t>(k), b = static_cast<size_t>((k + 1) % n);
            s.spawnInto<Fence>(stage, [&](Fence& f) {
                // Timing grows with the stage: for n = 4 each fence is on 2 s and off 0.5 s, and
                // fences 0 to 3 first switch at 2.0, 2.5, 3.0 and 3.5 s.
                f.construct(ring[a], ring[b], reach[a], FENCE_SCALE, FENCE_ON_PER_ENEMY * n, FENCE_OFF,
                            FENCE_FIRST + FENCE_STAGGER * k);
            });
        }
    }
}
