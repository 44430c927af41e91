/*
 * Builds the wave as a tree of enemy groups. The ball group rides a closed swing path and holds a
 * core and a first ring; each satellite on that ring holds a piece and a second ring; each
 * sub-satellite on that ring holds a ring of chicks and a centre piece. Each ring gets its own
 * MoverSpin aimed at its parent, so a ring's spin is added to every motion above it. The variant
 * sets the satellite and sub-satellite counts and picks which enemies fill the core, satellite and
 * sub-satellite slots. Every radius and swing x is multiplied by playfieldScale.
 */
#include "game/waves/geometric/WaveRecursiveBall.h"

#include "game/enemies/astronauts/Astronaut.h"
#include "game/enemies/barriers/Barrier3.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/hazards/Bomb.h"
#include "game/enemies/ufos/UfoBomber.h"
#include "game/enemies/ufos/UfoGunner.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/FlightModes.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverSpin.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/WaveStarts.h"

#include <cmath>
#include <numbers>

DEFINE_WAVE_CLASS(WaveRecursiveBall)
DEFINE_WAVE_MESSAGE(WaveRecursiveBall, Start, 0xf0ece517u)
DEFINE_WAVE_MESSAGE(WaveRecursiveBall, CreateWave, 0xbe81b590u)

namespace {

// One full turn, used by angleOf to space ring members evenly.
constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;
// Passed as the fourth construct argument of each barrier arc: an eighth of a turn.
constexpr float BARRIER_ARC = std::numbers::pi_v<float> / 4.0f; // radians

// Every ring and node below the ball is a plain EnemyGroup made this way; only the ball itself is
// spawned with spawnEnemy.
EnemyGroup* makeGroup(WaveScript& s)
{
    return s.make<EnemyGroup>([](EnemyGroup& g) { g.init(); });
}

// `ring` turns in place on `carrier`, carrying its members with it.
void spinOn(WaveScript& s, EnemyGroup& ring, Enemy& carrier, float speed)
{
    // Each call makes a separate spinner, so no two rings share one.
    auto* spin = s.make<MoverSpin>([&](MoverSpin& m) { m.setSpinSpeed(speed); });
    spin->setTarget(&carrier);
    s.queue(ring, *spin);
}

// Gives evenly spaced angles starting at 0: n = 4 gives 0, pi/2, pi and 3pi/2. An i equal to n
// would wrap round to 2pi, the same place as 0.
float angleOf(int i, int n)
{
    return static_cast<float>(i) / static_cast<float>(n) * TWO_PI;
}

} // namespace

WaveRecursiveBall::WaveRecursiveBall()
{
    applyIndexedSettings(*this);
}

void WaveRecursiveBall::start()
{
    runIndexedStart(*this);
}

void WaveRecursiveBall::local_createWave()
{
    WaveScript s;
    // Scales ring radii and the swing's knot x, so a larger field gets a larger ball.
    const float v = playfieldScale;
    // The full field height, so H / 4 puts the swing's knots halfway up the upper half of the
    // field.
    const float H = 2.0f * s.halfHeight();
    const bool bWide = variant == 1;
    // Variant 1 gives 5 satellites with 4 subs each (20 subs, 60 chicks); any other variant gives
    // 4 and 3 (12 subs, 36 chicks).
    const int n = satellites(variant), m = subSatellites(variant);

    // The ball starts a field height above the centre, out of sight, and
    // eases onto its loop.
    auto* ball = s.spawnEnemy<EnemyGroup>();
    s.setRotationMode(*ball, rotation::LEVEL);
    s.setLoop(*ball, loop::afterFirst(1));
    s.placeAt(*ball, 0.0f, H, 0.0f);
    auto* swing = s.make<MoverBezier>([](MoverBezier& b) { b.setSpeed(SWING_RATE, true); });
    // The two knots sit mirrored at x = ±SWING_X * v with opposite vertical tangents; closePath
    // joins the second back to the first, making a loop.
    swing->addKnot({SWING_X * v, H / 4.0f, 0.0f}, {0.0f, -SWING_TANGENT * v, 0.0f});
    swing->addKnot({-SWING_X * v, H / 4.0f, 0.0f}, {0.0f, SWING_TANGENT * v, 0.0f});
    swing->closePath();
    // The blend eases the ball from its placed start at (0, H) onto the loop, so it does not jump.
    swing->setBlendIn(blend::QUADRATIC_OUT, BLEND_RATE);
    s.queue(*ball, *swing);

    if (bWide) {
        auto* core = s.make<Astronaut>([](Astronaut& a) { a.init(); });
        ball->addMember(core);
        s.placeAt(*core, 0.0f, 0.0f, 0.0f, ball);
        s.setRotationMode(*core, rotation::LEVEL);
    } else {
        auto* core = s.make<Bomb>([](Bomb& b) { b.construct(BOMB_BLAST); });
        ball->addMember(core);
        s.placeAt(*core, 0.0f, 0.0f, 0.0f, ball);
    }

    auto* firstRing = makeGroup(s);
    ball->addMember(firstRing);
    // The first ring spins on the ball at FIRST_SPIN; SECOND_SPIN has the opposite sign, so the
    // next ring down turns the other way.
    spinOn(s, *firstRing, *ball, FIRST_SPIN);

    for (int i = 0; i < n; ++i) {
        const float a = angleOf(i, n);
        auto* satellite = makeGroup(s);
        // At scale 1 with n = 4, the satellites sit at (150, 0), (0, 150), (-150, 0) and (0, -150)
        // around the ring's origin.
        s.placeAt(*satellite, SATELLITE_RADIUS * v * std::cos(a), SATELLITE_RADIUS * v * std::sin(a), 0.0f,
                  firstRing);
        firstRing->addMember(satellite);

        if (bWide) {
            auto* arc = s.make<Barrier3>([](Barrier3& b) { b.construct(nullptr, 1.0f, 1.0f, BARRIER_ARC, 0.0f); });
            // The arc sits at its satellite's origin, turned by that satellite's angle a.
            s.placeAt(*arc, 0.0f, 0.0f, a, satellite);
            arc->setNonEssential();
            satellite->addMember(arc);
        } else {
            auto* gunner = s.make<UfoGunner>([](UfoGunner& u) { u.init(); });
            s.setRotationMode(*gunner, rotation::TILT_EIGHTH);
            s.placeAt(*gunner, 0.0f, 0.0f, 0.0f, satellite);
            satellite->addMember(gunner);
        }

        auto* secondRing = makeGroup(s);
        satellite->addMember(secondRing);
        spinOn(s, *secondRing, *satellite, SECOND_SPIN);

        for (int j = 0; j < m; ++j) {
            const float b = angleOf(j, m);
            auto* sub = makeGroup(s);
            // With m = 3 the subs sit 120 degrees apart, at 0, 2pi/3 and 4pi/3, SUB_RADIUS * v
            // from the ring's origin.
            s.placeAt(*sub, SUB_RADIUS * v * std::cos(b), SUB_RADIUS * v * std::sin(b), 0.0f, secondRing);
            secondRing->addMember(sub);

            auto* chickRing = makeGroup(s);
            sub->addMember(chickRing);
            spinOn(s, *chickRing, *sub, CHICK_SPIN);

            // Three chicks, 120 degrees apart, CHICK_RADIUS * v from their ring's origin, carried
            // round by the chick ring's spin.
            for (int k = 0; k < CHICKS; ++k) {
                const float c = angleOf(k, CHICKS);
                auto* chick = s.make<Chick>([](Chick& e) { e.init(); });
                chickRing->addMember(chick);
                s.setRotationMode(*chick, rotation::TILT_HALF);
                s.placeAt(*chick, CHICK_RADIUS * v * std::cos(c), CHICK_RADIUS * v * std::sin(c), 0.0f, chickRing);
            }

            // Each sub-satellite's centre piece sits at its origin, inside its ring of chicks: a
            // bomber in variant 1, a striped chicken otherwise.
            if (bWide) {
                auto* bomber = s.make<UfoBomber>([](UfoBomber& u) { u.init(); });
                s.setRotationMode(*bomber, rotation::TILT_EIGHTH);
                s.placeAt(*bomber, 0.0f, 0.0f, 0.0f, sub);
                sub->addMember(bomber);
            } else {
                auto* chicken = s.make<Chicken>([](Chicken& e) { e.init(); });
                chicken->setSkin(Chicken::SKIN_STRIPES, 0);
                s.setRotationMode(*chicken, rotation::TILT_HALF);
                s.placeAt(*chicken, 0.0f, 0.0f, 0.0f, sub);
                sub->addMember(chicken);
            }
        }
    }
}
