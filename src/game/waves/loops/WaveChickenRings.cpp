#include "game/waves/loops/WaveChickenRings.h"

#include "engine/net/NetRole.h"
#include "game/enemies/bubbles/Bubble.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverOnPath.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/WaveStarts.h"

#include <cmath>

DEFINE_WAVE_CLASS(WaveChickenRings)
DEFINE_WAVE_MESSAGE(WaveChickenRings, Start, 0x75e8433cu)
DEFINE_WAVE_MESSAGE(WaveChickenRings, CreateWave, 0x50043dd5u)

namespace {

constexpr float PI = 3.1415927f;
constexpr float HALF_PI = 1.5707964f;
constexpr double RELEASE_INTERVAL = 0.05; // seconds
constexpr float RING_RATE = 0.1f;         // of a ring a second: a pass in 10 s
constexpr float RING_STEP = 70.0f;        // units between neighbouring rings
constexpr float SPAN = 1.1f;              // of the ring's angle a
constexpr float CHICKEN_SPACING = 100.0f; // units of arc a chicken
constexpr int KNOTS = 4;
constexpr int FRAME_STEP = 8; // body frames between rings
constexpr float BLEND_RATE = 0.25f; // per second: settled in 4 s
constexpr float START_HEIGHT = 0.75f; // field heights above the centre
constexpr int LOOK_AT_PLAYER = 2;
constexpr float BUBBLE_RADIUS = 40.0f; // units
constexpr float BUBBLE_FIRST_POP = 4.0f; // seconds, the draw's span
constexpr float BUBBLE_WHOLE = 2.0f;
constexpr float BUBBLE_POPPED = 2.0f;

// The arc's angle: pi/2 easing up to 5 pi/8 in the middle rings.
float ringAngle(int i)
{
    return HALF_PI + PI / 8.0f * std::sin(PI * static_cast<float>(i) / 5.0f);
}

} // namespace

WaveChickenRings::WaveChickenRings()
{
    applyIndexedSettings(*this);
}

void WaveChickenRings::start()
{
    runIndexedStart(*this);
}

float WaveChickenRings::ringRadius(int i, float height)
{
    return 1.25f * height / 2.0f + RING_STEP * static_cast<float>(i);
}

int WaveChickenRings::ringChickens(int i, float height)
{
    return static_cast<int>(SPAN * ringAngle(i) * ringRadius(i, height) / CHICKEN_SPACING);
}

void WaveChickenRings::local_createWave()
{
    WaveScript s;
    const float W = 2.0f * s.halfWidth(), H = 2.0f * s.halfHeight();
    const bool bBubbles = variant == 1;

    auto* release = s.spawnEnemy<EnemyGroupTimedRelease>(
        [](EnemyGroupTimedRelease& g) { g.init(0.0, RELEASE_INTERVAL, RELEASE_INTERVAL); });

    for (int i = 0; i < RINGS; ++i) {
        const float dir = i % 2 == 0 ? 1.0f : -1.0f;
        // An arc of the circle round (0, H), centred on its lowest point.
        const float R = ringRadius(i, H);
        const float span = SPAN * ringAngle(i);
        const float theta0 = 1.5f * PI - span / 2.0f, theta1 = 1.5f * PI + span / 2.0f;
        const float tangent = span * R / 3.0f / 2.5f;

        auto* path = s.spawnInto<PathObject>(s.pathLayer(), [](PathObject& p) { p.setMotion(0, RING_RATE, 0.0f); });
        path->setLoop(true); // open, but its progress wraps
        for (int k = 0; k < KNOTS; ++k) {
            const float u = static_cast<float>(k) / static_cast<float>(KNOTS - 1);
            const float theta = dir > 0.0f ? theta0 + u * span : theta1 - u * span;
            const float phi = theta + dir * HALF_PI;
            path->addKnot({R * std::cos(theta), H + R * std::sin(theta), 0.0f},
                          {tangent * std::cos(phi), tangent * std::sin(phi), 0.0f});
        }

        const int n = ringChickens(i, H);
        for (int c = 0; c < n; ++c) {
            auto* chicken = s.make<Chicken>([](Chicken& e) { e.init(); });
            release->addMember(chicken);
            chicken->setSkin(0, FRAME_STEP * i);
            chicken->setLookMode(LOOK_AT_PLAYER);
            s.setRotationMode(*chicken, rotation::TILT_HALF);
            s.placeAt(*chicken, -dir * W / 2.0f, START_HEIGHT * H, HALF_PI);
            auto* ride = s.make<MoverOnPath>(
                [&](MoverOnPath& m) { m.setup(path, static_cast<float>(c) / static_cast<float>(n)); });
            ride->setBlendIn(blend::QUADRATIC_OUT, BLEND_RATE);
            s.queue(*chicken, *ride);

            if (bBubbles) {
                // Its first pop is drawn right after it is registered.
                auto* bubble = s.spawnInto<Bubble>(s.enemyLayer(), [&](Bubble& b) {
                    const float firstPop = THEROLE->netRandom.getF(BUBBLE_FIRST_POP);
                    b.construct(chicken, nullptr, BUBBLE_RADIUS, firstPop, BUBBLE_WHOLE, BUBBLE_POPPED);
                });
                s.placeAt(*bubble, 0.0f, 0.0f, 0.0f, chicken);
            }
        }
    }
}
