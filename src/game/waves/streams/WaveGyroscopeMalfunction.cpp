/*
 * Sets up 32 chickens in a group that lets out at most four at a time. Each enters where a random
 * ray from the centre meets a margin-grown rectangle, then wanders on a random Bezier mover. Every
 * 3 s the server's tick turns the scroll to a heading drawn from the private generator rather than
 * the net stream. start adds a danger ring below the centre after the base start.
 */
#include "game/waves/streams/WaveGyroscopeMalfunction.h"

#include "engine/core/PrivateRandom.h"
#include "engine/net/NetRandom.h"
#include "engine/net/NetRole.h"
#include "game/app/GlobalFunctions.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/flow/GameController.h"
#include "game/objects/EnemyGroupCappedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/movers/MoverRandomBezier.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"

#include <cmath>
#include <numbers>

DEFINE_WAVE_CLASS(WaveGyroscopeMalfunction)
DEFINE_WAVE_MESSAGE(WaveGyroscopeMalfunction, Start, 0x4a336a5fu)
DEFINE_WAVE_MESSAGE(WaveGyroscopeMalfunction, CreateWave, 0xc2ecffd8u)

namespace {

constexpr int TEXT_JUNK = 1570; // "Work, you worthless piece of mail-order junk!"

constexpr float PI = std::numbers::pi_v<float>;
constexpr int CHICKENS = 32;
constexpr int AT_ONCE = 4;
constexpr float MARGIN = 50.0f;        // units at scale 1 beyond the field
constexpr float RING_HEIGHT = -0.8f;   // of the half screen height
constexpr float RING_RADIUS = 100.0f;
constexpr float SPEED = 100.0f;        // units a second
constexpr float WANDER = 0.9f;         // of the half field, either way
constexpr float HANDLE = 200.0f;       // units
constexpr float TURN_RATE = 1.0f;      // of the scroll turn: one second

} // namespace

WaveGyroscopeMalfunction::WaveGyroscopeMalfunction() : ScrollTurns(3.0)
{
    applyIndexedSettings(*this);
}

void WaveGyroscopeMalfunction::tick(double time, double dt)
{
    Wave::tick(time, dt);
    if (!serverTurnDue(dt))
        return;
    // The server's own choice: the private generator, all 16 upper bits.
    const uint32_t v = privateRandomStep() >> 16;
    // v lies in [0, 65535], so the angle covers [0, 2π). For example, v = 16384 gives π/2.
    const double angle = static_cast<double>(v) / 65536.0 * 2.0 * std::numbers::pi;
    turnScroll(static_cast<float>(angle), TURN_RATE);
}

void WaveGyroscopeMalfunction::start()
{
    Wave::start();
    // The ring sits at 0.8 of half the logical height below the centre, scaled by playfieldScale,
    // with radius 100.
    showZoneLabel(0.0f, RING_HEIGHT * (static_cast<float>(LOGICAL_HEIGHT) / 2.0f) * playfieldScale, 0.0f,
                  RING_RADIUS, false);
}

void WaveGyroscopeMalfunction::local_createWave()
{
    WaveScript s;
    NetRandom& random = THEROLE->netRandom;
    s.speech(TEXT_JUNK);
    auto* group = s.spawnInto<EnemyGroupCappedRelease>(s.enemyLayer(),
                                                       [](EnemyGroupCappedRelease& g) { g.init(AT_ONCE); });
    const float m = MARGIN * playfieldScale;
    const float w = s.halfWidth() + m, h = s.halfHeight() + m;
    const FloatRect entry{-w, h, w, -h};

    for (int k = 0; k < CHICKENS; ++k) {
        const float r = random.getF(2.0f * PI);
        // The entry point lies on the ray r + π, while the chicken is placed facing r, which
        // points from that point back through the centre.
        const Vector3 p = intersectRayWithRect(0.0f, 0.0f, 0.0f, r + PI, entry);
        auto* chicken = s.make<Chicken>([](Chicken& c) { c.init(); });
        group->addMember(chicken);
        chicken->setSkin(Chicken::SKIN_STRIPES, -k);
        chicken->setLookMode(Chicken::LOOK_AT_PLAYER);
        s.setRotationMode(*chicken, rotation::TILT_HALF);
        s.setLoop(*chicken, loop::afterFirst(1));
        s.placeAt(*chicken, p.x, p.y, r);
        auto* wander = s.make<MoverRandomBezier>([](MoverRandomBezier& b) {
            b.setup(SPEED, false, -WANDER, WANDER, WANDER, -WANDER, HANDLE);
        });
        s.queue(*chicken, *wander);
    }
}
