#include "game/waves/classic/WaveClassicInterleaved.h"

#include "game/enemies/barriers/Barrier5.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chickens/ChickenShooter.h"
#include "game/objects/FlightModes.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverAlongPath.h"
#include "game/objects/movers/MoverWait.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"

DEFINE_WAVE_CLASS(WaveClassicInterleaved)
DEFINE_WAVE_MESSAGE(WaveClassicInterleaved, CreateWave, 0x2a721ab2u)

namespace {

constexpr float PI = 3.14159265f;
constexpr float UPPER_MIDDLE = 140.0f; // units: the upper loop's middle height
constexpr float LOOP_STEP = 120.0f;    // units down to the lower loop's
constexpr float HALF_LENGTH = 250.0f;  // units: the straights' ends
constexpr float HALF_GAP = 25.0f;      // units: the straights above and below the middle
constexpr float END_TANGENT = 125.0f;
constexpr float HOP_RATE = 0.25f; // per second: a hop takes 4 s
constexpr double HOP = 4.0;    // seconds
constexpr double REST = 1.0;   // seconds
constexpr float DROP_BLEND_RATE = 0.25f; // per second: a 4 s blend
constexpr float DROP_HEIGHT = 1.15f;     // half play-field heights
constexpr int LOOK_AT_SHIP = 2;
constexpr int SHOOTER_FIRST_FRAME = 24;
constexpr float BARRIER_HEALTH = 1.0f;
constexpr float BARRIER_SCALE = 0.8f;

} // namespace

WaveClassicInterleaved::WaveClassicInterleaved()
{
    applyIndexedSettings(*this);
}

void WaveClassicInterleaved::local_createWave()
{
    WaveScript s;
    const float W = 2.0f * s.halfWidth(), halfH = s.halfHeight();
    const bool bBarriers = variant == 1;

    for (int p = 0; p < LOOPS; ++p) {
        const float c = UPPER_MIDDLE - LOOP_STEP * static_cast<float>(p);
        // Left along the upper straight, down round the left end, right along
        // the lower one, up round the right end. Progress 0.5 is the third knot.
        auto* loop = s.spawnInto<PathObject>(s.pathLayer(), [](PathObject& l) { l.setMotion(0, 0.0f, 0.0f); });
        loop->addKnot({HALF_LENGTH, c + HALF_GAP, 0.0f}, {-END_TANGENT, 0.0f, 0.0f});
        loop->addKnot({-HALF_LENGTH, c + HALF_GAP, 0.0f}, {-END_TANGENT, 0.0f, 0.0f});
        loop->addKnot({-HALF_LENGTH, c - HALF_GAP, 0.0f}, {END_TANGENT, 0.0f, 0.0f});
        loop->addKnot({HALF_LENGTH, c - HALF_GAP, 0.0f}, {END_TANGENT, 0.0f, 0.0f});
        loop->closePath();

        for (int q = 0; q < TRAINS; ++q) {
            const float d = q == 0 ? 1.0f : -1.0f;
            for (int n = 0; n < TRAIN_LENGTH; ++n) {
                const float o = BIRD_SPACING * static_cast<float>(n) + 0.5f * static_cast<float>(q);
                Enemy* enemy = nullptr;
                if (q == 0 || !bBarriers) {
                    Chicken* bird = nullptr;
                    if (q == 0) {
                        bird = s.spawnEnemy<ChickenShooter>();
                        bird->setSkin(Chicken::SKIN_METAL, SHOOTER_FIRST_FRAME - n);
                    } else {
                        // A negative frame counts back from the end of the list.
                        bird = s.spawnEnemy<Chicken>();
                        bird->setSkin(Chicken::SKIN_STRIPES, -n);
                    }
                    bird->setLookMode(LOOK_AT_SHIP);
                    s.setRotationMode(*bird, rotation::TILT_HALF);
                    enemy = bird;
                } else {
                    enemy = s.spawnEnemy<Barrier5>([](Barrier5& b) {
                        b.construct(nullptr, BARRIER_HEALTH, BARRIER_SCALE, 0.0f, -PI / 2.0f);
                    });
                    enemy->setNonEssential();
                }
                // The drop point, then ride 1, go after their first run: the
                // rests and the two half-lap hops repeat.
                s.setLoop(*enemy, loop::afterFirst(2));
                s.placeAt(*enemy, d * W * (static_cast<float>(n) / 7.0f - 0.5f), DROP_HEIGHT * halfH, PI / 2.0f);
                auto* ride1 = s.make<MoverAlongPath>(
                    [&](MoverAlongPath& m) { m.setup(loop, o + 0.5f, o + 1.0f, easing::SINE_IN_OUT, HOP_RATE); });
                ride1->setBlendIn(blend::QUADRATIC_OUT, DROP_BLEND_RATE);
                ride1->setDuration(HOP);
                s.queue(*enemy, *ride1);
                const float halves[2][2] = {{o, o + 0.5f}, {o + 0.5f, o + 1.0f}};
                for (const auto& half : halves) {
                    auto* rest = s.make<MoverWait>([](MoverWait& m) { m.setWaitTime(REST); });
                    s.queue(*enemy, *rest);
                    auto* ride = s.make<MoverAlongPath>(
                        [&](MoverAlongPath& m) { m.setup(loop, half[0], half[1], easing::SINE_IN_OUT, HOP_RATE); });
                    ride->setDuration(HOP);
                    s.queue(*enemy, *ride);
                }
            }
        }
    }
}
