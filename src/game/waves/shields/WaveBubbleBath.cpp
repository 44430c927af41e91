/*
 * Builds one fixed formation of nested groups. A hub swinging on a closed Bezier carries an
 * astronaut and a wheel; the wheel spins about the hub and holds eight spokes, and each spoke
 * holds a chicken and a whirl of five chicks spinning the other way. Positions are given relative
 * to the group passed as placeAt's last argument, so moving or turning a group carries everything
 * below it. Each bubble hangs on hub or spoke as a child and is built with a group and the enemy
 * it encloses.
 */
#include "game/waves/shields/WaveBubbleBath.h"

#include "game/enemies/astronauts/Astronaut.h"
#include "game/enemies/bubbles/Bubble.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/FlightModes.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverSpin.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"

#include <cmath>
#include <numbers>

DEFINE_WAVE_CLASS(WaveBubbleBath)
DEFINE_WAVE_MESSAGE(WaveBubbleBath, CreateWave, 0xff317f28u)

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr int SPOKES = 8;
constexpr int CHICKS = 5;             // per whirl
constexpr float SPOKE_RADIUS = 170.0f; // units from the hub
constexpr float CHICK_RADIUS = 70.0f;  // units from their chicken
constexpr float WHEEL_SPIN = 0.5f;     // radians a second, counter-clockwise
constexpr float WHIRL_SPIN = -2.5f;    // clockwise
constexpr float SWING_RATE = 0.0625f;  // laps a second
constexpr float SWING_X = 100.0f;      // units either side of the centre
constexpr float SWING_TANGENT = 10.0f;
constexpr float BLEND_RATE = 0.5f;     // weight a second
constexpr float HUB_BUBBLE = 75.0f;    // radii
constexpr float CHICKEN_BUBBLE = 50.0f;
// A bubble here pops only with one of its objects: its timed popping never
// comes round.
constexpr float NEVER = 999.0f; // seconds
constexpr float POPPED = 1.0f;
constexpr int CHICKEN_FRAME = 16;

} // namespace

WaveBubbleBath::WaveBubbleBath()
{
    applyIndexedSettings(*this);
}

void WaveBubbleBath::local_createWave()
{
    WaveScript s;
    // h is the full play-field height: the hub starts at y = h and the swing's two knots sit at y
    // = h/4, 100 units either side.
    const float h = 2.0f * s.halfHeight();

    auto* hub = s.spawnEnemy<EnemyGroup>();
    s.setRotationMode(*hub, rotation::LEVEL);
    // The start placement runs once and the closed swing repeats; at 0.0625 laps a second a lap
    // takes 16 s, and the blend-in takes 2 s.
    s.setLoop(*hub, loop::afterFirst(1));
    s.placeAt(*hub, 0.0f, h, 0.0f);
    auto* swing = s.make<MoverBezier>([](MoverBezier& m) { m.setSpeed(SWING_RATE, true); });
    swing->addKnot({SWING_X, h / 4.0f, 0.0f}, {0.0f, -SWING_TANGENT, 0.0f});
    swing->addKnot({-SWING_X, h / 4.0f, 0.0f}, {0.0f, SWING_TANGENT, 0.0f});
    swing->closePath();
    swing->setBlendIn(blend::QUADRATIC_OUT, BLEND_RATE);
    s.queue(*hub, *swing);

    auto* astronaut = s.make<Astronaut>([](Astronaut& a) { a.init(); });
    s.setRotationMode(*astronaut, rotation::TILT_QUARTER);
    s.placeAt(*astronaut, 0.0f, 0.0f, 0.0f, hub);
    hub->addMember(astronaut);

    auto* wheel = s.make<EnemyGroup>([](EnemyGroup& g) { g.init(); });
    hub->addMember(wheel);
    auto* turn = s.make<MoverSpin>([](MoverSpin& m) { m.setSpinSpeed(WHEEL_SPIN); });
    // The wheel turns about the hub's position, not its own, carrying all eight spokes round the
    // astronaut.
    turn->setTarget(hub);
    s.queue(*wheel, *turn);

    auto* hubBubble = s.make<Bubble>(
        [&](Bubble& b) { b.construct(wheel, astronaut, HUB_BUBBLE, NEVER, NEVER, POPPED); });
    s.placeAt(*hubBubble, 0.0f, 0.0f, 0.0f, hub);
    // netAddChild, not addMember: the bubble moves with the hub without joining the group.
    hub->netAddChild(hubBubble);

    for (int i = 0; i < SPOKES; ++i) {
        const float a = 2.0f * PI * static_cast<float>(i) / SPOKES;
        auto* spoke = s.make<EnemyGroup>([](EnemyGroup& g) { g.init(); });
        // Spoke i sits 170 units out at angle 2πi/8; spoke 2, for one, at (0, 170) in the wheel's
        // frame.
        s.placeAt(*spoke, SPOKE_RADIUS * std::cos(a), SPOKE_RADIUS * std::sin(a), 0.0f, wheel);
        wheel->addMember(spoke);

        auto* chicken = s.make<Chicken>([](Chicken& c) { c.init(); });
        chicken->setLookMode(Chicken::LOOK_AT_PLAYER);
        chicken->setSkin(Chicken::SKIN_STRIPES, CHICKEN_FRAME);
        s.setRotationMode(*chicken, rotation::TILT_HALF);
        s.placeAt(*chicken, 0.0f, 0.0f, 0.0f, spoke);
        spoke->addMember(chicken);

        auto* whirl = s.make<EnemyGroup>([](EnemyGroup& g) { g.init(); });
        spoke->addMember(whirl);
        auto* spin = s.make<MoverSpin>([](MoverSpin& m) { m.setSpinSpeed(WHIRL_SPIN); });
        // Each whirl turns about its spoke, so the chicks orbit their chicken while the wheel
        // carries both.
        spin->setTarget(spoke);
        s.queue(*whirl, *spin);

        auto* bubble = s.make<Bubble>(
            [&](Bubble& b) { b.construct(whirl, chicken, CHICKEN_BUBBLE, NEVER, NEVER, POPPED); });
        s.placeAt(*bubble, 0.0f, 0.0f, 0.0f, spoke);
        spoke->netAddChild(bubble);

        for (int j = 0; j < CHICKS; ++j) {
            const float u = 2.0f * PI * static_cast<float>(j) / CHICKS;
            auto* chick = s.make<Chick>([](Chick& c) { c.init(); });
            whirl->addMember(chick);
            s.setRotationMode(*chick, rotation::TILT_HALF);
            // Chick j sits at angle 2πj/5 on a 70-unit circle, chick 1 near (21.6, 66.6); the wave
            // holds 40 chicks, 8 chickens and 1 astronaut.
            s.placeAt(*chick, CHICK_RADIUS * std::cos(u), CHICK_RADIUS * std::sin(u), 0.0f, whirl);
        }
    }
}
