/*
 * Lays out three arcs of barriers and one chicken, each arc released by its own timed group. Every
 * barrier gets a two-knot Bezier from a shared entry point above the top edge to its spot on a
 * circle around (0, h), h being the full height. The chicken joins whichever group is still held
 * after the loop, so it comes out with the last arc and then wanders.
 */
#include "game/waves/shields/WaveBarrierIntroduction.h"

#include "game/enemies/barriers/Barrier1.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverRandomBezier.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"

#include <cmath>
#include <numbers>

DEFINE_WAVE_CLASS(WaveBarrierIntroduction)
DEFINE_WAVE_MESSAGE(WaveBarrierIntroduction, CreateWave, 0xa1f70e46u)

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float DOWN = 3.0f * PI / 2.0f;
constexpr double RELEASE_INTERVAL = 0.3; // seconds
// The three arcs: first delay, members, half spread (radians), radius
// inside arc A (units), and whether the arc fills from the left.
struct Arc {
    double firstDelay;
    int members;
    float halfSpread;
    float inset;
    bool bFromLeft;
};
constexpr Arc ARCS[] = {
    {0.0, 10, 0.5497787f, 0.0f, true},
    {0.1, 9, 0.5105088f, 50.0f, false},
    {0.2, 8, 0.4712389f, 100.0f, true},
};
// Arc A's radius is 1.25h around (0, h), so its lowest member sits at y = -0.25h; the insets make
// arcs B and C 50 and 100 units tighter.
constexpr float ARC_RADIUS = 1.25f;   // play-field heights
constexpr float ENTRY_HEIGHT = 1.15f; // half heights: just above the top edge
constexpr float DROP_RATE = 0.5f;     // progress a second: a 2 s drop
constexpr float TANGENT = 200.0f;     // units
constexpr int CHICKEN_FRAME = 8;
constexpr float WANDER_SPEED = 200.0f;

} // namespace

WaveBarrierIntroduction::WaveBarrierIntroduction()
{
    applyIndexedSettings(*this);
}

void WaveBarrierIntroduction::local_createWave()
{
    WaveScript s;
    const float h = 2.0f * s.halfHeight();
    const Vector3 entry{0.0f, ENTRY_HEIGHT * h / 2.0f, 0.0f};
    EnemyGroupTimedRelease* group = nullptr;
    for (const Arc& arc : ARCS) {
        group = s.spawnInto<EnemyGroupTimedRelease>(s.enemyLayer(), [&](EnemyGroupTimedRelease& g) {
            g.init(arc.firstDelay, RELEASE_INTERVAL, RELEASE_INTERVAL);
        });
        const float radius = ARC_RADIUS * h - arc.inset;
        const float last = static_cast<float>(arc.members - 1);
        for (int i = 0; i < arc.members; ++i) {
            // f runs from -1 for the first member to 1 for the last; with arc A's 10 members,
            // member 3 gets f = -1/3. Each arc needs at least two members or this divides by zero.
            const float f = 2.0f * static_cast<float>(i) / last - 1.0f;
            // Negating f flips the fill order: with bFromLeft the first barrier takes the left end
            // of the arc.
            const float angle = DOWN + (arc.bFromLeft ? f : -f) * arc.halfSpread;
            auto* barrier = s.make<Barrier1>([](Barrier1& b) { b.construct(nullptr, 1.0f, 1.0f, 0.0f, 0.0f); });
            barrier->setNonEssential();
            s.setRotationMode(*barrier, rotation::HEADING);
            auto* drop = s.make<MoverBezier>([](MoverBezier& m) { m.setSpeed(DROP_RATE, true); });
            const float c = std::cos(angle), sn = std::sin(angle);
            drop->addKnot(entry, {0.0f, -TANGENT, 0.0f});
            // The end tangent points outward along the radius, so each barrier arrives moving away
            // from the circle's centre.
            drop->addKnot({radius * c, h + radius * sn, 0.0f}, {TANGENT * c, TANGENT * sn, 0.0f});
            s.queue(*barrier, *drop);
            group->addMember(barrier);
        }
    }

    // The chicken: the last member of the last arc's group.
    auto* chicken = s.make<Chicken>([](Chicken& c) { c.init(); });
    // group is now the last arc's, so the chicken is released after that arc's eight barriers.
    group->addMember(chicken);
    chicken->setLookMode(Chicken::LOOK_GLANCING);
    chicken->setSkin(Chicken::SKIN_STRIPES, CHICKEN_FRAME);
    s.setRotationMode(*chicken, rotation::TILT_HALF);
    s.setLoop(*chicken, loop::afterFirst(1));
    s.placeAt(*chicken, entry.x, entry.y, -PI / 2.0f);
    auto* wander = s.make<MoverRandomBezier>([](MoverRandomBezier& m) {
        m.setup(WANDER_SPEED, false, -0.8f, 0.8f, 0.8f, 0.0f, TANGENT);
    });
    s.queue(*chicken, *wander);
}
