/*
 * Builds ten droid trains that a timed-release group lets out one every four seconds. Each train
 * is a kill-limit group of cars, spaced out in time by DroidTrain::carWait. Every car follows its
 * own copy of the same Bezier path at 80 units a second. Trains alternate direction. Variant 0
 * paths are straight at one height; variant 1 paths step from y1 to y2 at x = d·x1. Per train,
 * random values are drawn in a fixed order: x1, y1, y2 (redrawn as needed), then the car count.
 * local_clearPlayfield adds a remark after the base clear, in variant 0 only.
 */
#include "game/waves/droids/WaveDroidHorizontal.h"

#include "engine/net/NetRandom.h"
#include "engine/net/NetRole.h"
#include "game/objects/EnemyGroupKillLimit.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/droids/DroidPlanetSpeech.h"
#include "game/waves/droids/DroidTrain.h"

#include <cmath>

DEFINE_WAVE_CLASS(WaveDroidHorizontal)
DEFINE_WAVE_MESSAGE(WaveDroidHorizontal, Start, 0x786fc6e0u)
DEFINE_WAVE_MESSAGE(WaveDroidHorizontal, CreateWave, 0x039dc3f9u)
DEFINE_WAVE_MESSAGE(WaveDroidHorizontal, ClearPlayfield, 0x791a0979u)

namespace {

constexpr int TRAINS = 10;
constexpr double RELEASE_INTERVAL = 4.0; // seconds
constexpr double CAR_STEP = 0.5;         // seconds between cars
constexpr float CAR_SPEED = 80.0f;       // units a second along the path
constexpr int EVEN_SPACING = 2;          // path style
constexpr float EDGE = 1.1f;             // half widths: where trains enter and leave
constexpr float STRAIGHT_TANGENT = 200.0f;
constexpr float BENT_TANGENT = 100.0f;
constexpr int MIN_CARS = 3;
constexpr int CAR_CHOICES = 7; // 3 to 9 cars

} // namespace

WaveDroidHorizontal::WaveDroidHorizontal()
{
    applyIndexedSettings(*this);
}

void WaveDroidHorizontal::start()
{
    Wave::start();
    WaveScript s;
    s.speech(DroidPlanetSpeech::galaxyText(getClass()->id, variant));
}

void WaveDroidHorizontal::local_clearPlayfield()
{
    Wave::local_clearPlayfield();
    // Only the first variant gets the remark; variant 1 clears silently.
    if (variant == 0) {
        WaveScript s;
        s.speech(DroidPlanetSpeech::TEXT_CANDY);
    }
}

void WaveDroidHorizontal::local_createWave()
{
    WaveScript s;
    NetRandom& random = THEROLE->netRandom;
    const float w = s.halfWidth(), h = s.halfHeight();

    auto* release = s.spawnEnemy<EnemyGroupTimedRelease>(
        [](EnemyGroupTimedRelease& g) { g.init(0.0, RELEASE_INTERVAL, RELEASE_INTERVAL); });
    for (int r = 0; r < TRAINS; ++r) {
        const float d = r % 2 == 0 ? -1.0f : 1.0f; // the first train runs from the right
        // The kill limit is variant + 1: 1 in variant 0 and 2 in variant 1.
        auto* train = s.make<EnemyGroupKillLimit>([&](EnemyGroupKillLimit& g) { g.init(variant + 1); });
        release->addMember(train);

        // x1 and y2 are drawn in both variants; the straight path uses neither.
        const float x1 = random.getF(1.6f * w) - 0.8f * w;
        // Both heights lie in [-0.5 h, 0.9 h).
        const float y1 = random.getF(1.4f * h) - 0.5f * h;
        float y2 = random.getF(1.4f * h) - 0.5f * h;
        // y2 is redrawn until it is at least 0.2 h from y1, so the step is visible. With h = 300
        // and y1 = 100, any y2 inside (40, 160) is rejected. Each redraw uses one more shared
        // draw.
        while (std::fabs(y1 - y2) < 0.2f * h)
            y2 = random.getF(1.4f * h) - 0.5f * h;
        const int n = random.getI(CAR_CHOICES) + MIN_CARS;

        for (int j = 0; j < n; ++j) {
            // The lead car is always a droid. Variant 1 also makes the tail car a droid; every
            // other car is a food bubble.
            const bool bDroid = j == 0 || (variant == 1 && j == n - 1);
            // The last flag is true only in variant 1, the same setting the tail-droid trains of
            // the other waves use.
            const double wait = DroidTrain::carWait(j, n, CAR_STEP, variant == 1);
            DroidTrain::addCar(s, *train, bDroid ? DroidTrain::Car::DroidA : DroidTrain::Car::Bubble, wait, [&] {
                // The lambda runs once per car. Each car therefore gets its own mover, built from
                // this train's d, x1, y1 and y2, which it captures by reference.
                auto* path = s.make<MoverBezier>([](MoverBezier& m) { m.setSpeed(CAR_SPEED, false); });
                path->setPathStyle(EVEN_SPACING);
                if (variant == 0) {
                    const Vector3 t(STRAIGHT_TANGENT * d, 0.0f, 0.0f);
                    // Both knots have the same horizontal tangent, so the path is a straight line
                    // at y1. With d = -1 and w = 400, it runs from x = 440 to x = -440.
                    path->addKnot({-EDGE * d * w, y1, 0.0f}, t);
                    path->addKnot({EDGE * d * w, y1, 0.0f}, t);
                } else {
                    const Vector3 t(BENT_TANGENT * d, 0.0f, 0.0f);
                    path->addKnot({-EDGE * d * w, y1, 0.0f}, t);
                    // All four knots share one horizontal tangent. The train runs level at y1 to x
                    // = d·x1, shifts to y2 at that x, then runs level out to the far edge.
                    path->addKnot({d * x1, y1, 0.0f}, t);
                    path->addKnot({d * x1, y2, 0.0f}, t);
                    path->addKnot({EDGE * d * w, y2, 0.0f}, t);
                }
                // addCar takes the base Mover, so the MoverBezier is returned as one.
                return static_cast<Mover*>(path);
            });
        }
    }
}
