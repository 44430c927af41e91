/*
 * Lines up 64 chickens in a timed-release group that lets one out every 0.4 s. Each starts where a
 * ray from the field centre, at the spray angle plus jitter, meets a rectangle grown by a margin
 * past the field. It then flies back across on a straight line. The server's tick uses the same
 * sprayAngle formula for the scroll turns every 0.5 s, driven by run time / 25.6 s instead of k /
 * 64. Both reach p = 1 together, because 64 × 0.4 s = 25.6 s.
 */
#include "game/waves/streams/WaveBulletSpray.h"

#include "engine/net/NetRandom.h"
#include "engine/net/NetRole.h"
#include "game/app/GlobalFunctions.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/flow/GameController.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/objects/movers/MoverLinear.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"

#include <cmath>
#include <numbers>

DEFINE_WAVE_CLASS(WaveBulletSpray)
DEFINE_WAVE_MESSAGE(WaveBulletSpray, CreateWave, 0x4d995834u)

namespace {

constexpr int TEXT_WATERING_LAWN = 1583; // "Just like watering the lawn!"

constexpr float PI = std::numbers::pi_v<float>;
constexpr int CHICKENS = 64;
constexpr double RELEASE_INTERVAL = 0.4; // seconds
constexpr float MARGIN = 50.0f;          // units at scale 1 beyond the field
constexpr float JITTER = PI / 8.0f;      // drawn; centred on 0
constexpr float SPEED = 100.0f;          // units a second
constexpr double SPRAY_SECONDS = 25.6;   // the whole stream's release
constexpr int FIRST_FRAME = 48;          // falling to 0 over the stream
constexpr float TURN_RATE = 2.0f;        // of the scroll turn: half a second

} // namespace

WaveBulletSpray::WaveBulletSpray() : ScrollTurns(0.5)
{
    applyIndexedSettings(*this);
}

float WaveBulletSpray::sprayAngle(float p)
{
    // π/2 (straight up) plus a cosine swing. cos(4πp) completes two full swings per unit of p. The
    // amplitude grows from π/8 at p = 0 to π/2 at p = 1. For example, at p = 0.25 cos(π) = -1 and
    // the amplitude is π/8 + 3π/32 = 7π/32, giving 9π/32.
    return PI / 2.0f + std::cos(4.0f * PI * p) * (PI / 8.0f + 3.0f * PI / 8.0f * p);
}

void WaveBulletSpray::tick(double time, double dt)
{
    Wave::tick(time, dt);
    // runTime has already been advanced by serverTurnDue before it is read here.
    if (serverTurnDue(dt))
        turnScroll(sprayAngle(static_cast<float>(runTime / SPRAY_SECONDS)), TURN_RATE);
}

void WaveBulletSpray::local_createWave()
{
    WaveScript s;
    NetRandom& random = THEROLE->netRandom;
    s.speech(TEXT_WATERING_LAWN);
    auto* spray = s.spawnInto<EnemyGroupTimedRelease>(
        s.enemyLayer(), [](EnemyGroupTimedRelease& g) { g.init(0.0, RELEASE_INTERVAL, RELEASE_INTERVAL); });
    // The margin scales with the controller's view factor, so the entry rectangle stays just off
    // screen.
    const float m = MARGIN * s.controller.viewFactor;
    const float w = s.halfWidth() + m, h = s.halfHeight() + m;
    const FloatRect entry{-w, h, w, -h};

    for (int k = 0; k < CHICKENS; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(CHICKENS);
        const float phi = sprayAngle(t) + (random.getF(JITTER) - JITTER / 2.0f);
        const Vector3 p = intersectRayWithRect(0.0f, 0.0f, 0.0f, phi, entry);
        auto* chicken = s.make<Chicken>([](Chicken& c) { c.init(); });
        spray->addMember(chicken);
        chicken->setLookMode(Chicken::LOOK_AT_PLAYER);
        // The frame falls by 0.75 per chicken and is truncated. k = 0 gives 48, k = 32 gives 24,
        // and k = 63 gives 0.75, which becomes 0.
        chicken->setSkin(Chicken::SKIN_STRIPES, static_cast<int>(static_cast<float>(FIRST_FRAME) -
                                                                  static_cast<float>(FIRST_FRAME) * t));
        s.setRotationMode(*chicken, rotation::TILT_HALF);
        s.placeAt(*chicken, p.x, p.y, phi);
        // The reverse of the entry angle with its own fresh jitter, so the chicken heads back
        // roughly through the centre.
        const float psi = phi + PI + (random.getF(JITTER) - JITTER / 2.0f);
        auto* line = s.make<MoverLinear>([&](MoverLinear& l) {
            l.setVelocity(Vector3(SPEED * std::cos(psi), SPEED * std::sin(psi), 0.0f), true);
        });
        s.queue(*chicken, *line);
    }
}
