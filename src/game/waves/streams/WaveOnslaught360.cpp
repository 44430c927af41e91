/*
 * Streams 128 chicks from a timed-release group, one every 0.2 s. Each enters at the margin-grown
 * border along an angle that sweeps two full turns, and flies straight back across with fresh
 * jitter. The server's tick turns the scroll every 0.5 s along the same sweep, driven by run time.
 * Chick i is let out at 0.2·i s, so its base angle matches the scroll's angle at that moment.
 */
#include "game/waves/streams/WaveOnslaught360.h"

#include "engine/net/NetRandom.h"
#include "engine/net/NetRole.h"
#include "game/app/GlobalFunctions.h"
#include "game/enemies/chicks/Chick.h"
#include "game/flow/GameController.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/objects/movers/MoverLinear.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"

#include <cmath>
#include <numbers>

DEFINE_WAVE_CLASS(WaveOnslaught360)
DEFINE_WAVE_MESSAGE(WaveOnslaught360, CreateWave, 0x174c3d0bu)

namespace {

constexpr int TEXT_EVERYWHERE = 1571; // "They're everywhere!"

constexpr float PI = std::numbers::pi_v<float>;
constexpr int CHICKS = 128;
constexpr double RELEASE_INTERVAL = 0.2; // seconds
constexpr float MARGIN = 50.0f;          // units at scale 1 beyond the field
constexpr float JITTER = PI / 8.0f;      // drawn; centred on 0
constexpr float SPEED = 100.0f;          // units a second
constexpr double SWEEP_SECONDS = 25.6;   // two turns of the scroll
constexpr float TURN_RATE = 2.0f;        // of the scroll turn: half a second

} // namespace

WaveOnslaught360::WaveOnslaught360() : ScrollTurns(0.5)
{
    applyIndexedSettings(*this);
}

void WaveOnslaught360::tick(double time, double dt)
{
    Wave::tick(time, dt);
    if (!serverTurnDue(dt))
        return;
    // Two full turns in 25.6 s, starting straight up. For example, runTime = 6.4 s gives π + π/2.
    const double angle = runTime * 4.0 * std::numbers::pi / SWEEP_SECONDS + std::numbers::pi / 2.0;
    turnScroll(static_cast<float>(angle), TURN_RATE);
}

void WaveOnslaught360::local_createWave()
{
    WaveScript s;
    NetRandom& random = THEROLE->netRandom;
    s.speech(TEXT_EVERYWHERE);
    auto* stream = s.spawnInto<EnemyGroupTimedRelease>(
        s.enemyLayer(), [](EnemyGroupTimedRelease& g) { g.init(0.0, RELEASE_INTERVAL, RELEASE_INTERVAL); });
    const float m = MARGIN * s.controller.viewFactor;
    const float w = s.halfWidth() + m, h = s.halfHeight() + m;
    const FloatRect entry{-w, h, w, -h};

    for (int i = 0; i < CHICKS; ++i) {
        const float r1 = random.getF(JITTER);
        // Base angle i/128 · 4π + π/2, which equals 0.2·i · 4π / 25.6 + π/2, plus jitter in
        // [-π/16, π/16).
        const float a = (r1 - JITTER / 2.0f) +
                        (static_cast<float>(i) / static_cast<float>(CHICKS) * 4.0f * PI + PI / 2.0f);
        const Vector3 p = intersectRayWithRect(0.0f, 0.0f, 0.0f, a, entry);
        auto* chick = s.make<Chick>([](Chick& c) { c.init(); });
        stream->addMember(chick);
        s.setRotationMode(*chick, rotation::TILT_HALF);
        s.setLoop(*chick, loop::afterFirst(1));
        s.placeAt(*chick, p.x, p.y, a);
        const float r2 = random.getF(JITTER);
        // Flies back through the field, opposite its entry direction, with a second independent
        // jitter.
        const float heading = a + PI + (r2 - JITTER / 2.0f);
        auto* line = s.make<MoverLinear>([&](MoverLinear& l) {
            l.setVelocity(Vector3(SPEED * std::cos(heading), SPEED * std::sin(heading), 0.0f), true);
        });
        s.queue(*chick, *line);
    }
}
