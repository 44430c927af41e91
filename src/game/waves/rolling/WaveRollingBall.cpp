/*
 * Builds four rings of enemies around a carrier group that swings forever on a closed two-knot
 * curve. Each ring is a capped release group on the carrier that holds its batches. Each batch is
 * a timed release group placed at the carrier's origin and spun about it. Each enemy flies a 2 s
 * curve from the field's border to the centre, then blends onto its slot in the batch's frame, so
 * the slot turns with the batch.
 */
#include "game/waves/rolling/WaveRollingBall.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "game/app/GlobalFunctions.h"
#include "game/enemies/astronauts/Astronaut.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/ufos/UfoGunner.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/EnemyGroupCappedRelease.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverSpin.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/WaveStarts.h"

#include <cmath>
#include <numbers>

DEFINE_WAVE_CLASS(WaveRollingBall)
DEFINE_WAVE_MESSAGE(WaveRollingBall, CreateWave, 0x7414738fu)

namespace {

constexpr float PI = std::numbers::pi_v<float>;

struct Ring {
    int batches;
    int perBatch;
    float radius;    // units
    float spin;      // radians a second, anticlockwise
    double delay;    // seconds from a batch's release to its first enemy
};
// Astronauts, UFO gunners, chickens, chicks, in the order they are built.
constexpr Ring RINGS[] = {
    {1, 3, 80.0f, 0.25f, 0.0},
    {1, 8, 180.0f, 0.5f, 1.0},
    {2, 12, 250.0f, 1.0f, 2.0},
    {3, 24, 300.0f, 1.5f, 3.0},
};
constexpr double RELEASE_INTERVAL = 0.25; // seconds between a batch's enemies

constexpr float CARRIER_X = 100.0f;      // units either side of the centre
constexpr float CARRIER_Y = 0.75f;       // half heights
constexpr float CARRIER_TANGENT = -10.0f;
constexpr float CARRIER_RATE = 0.25f;    // laps a second
constexpr float ENTRY_MARGIN = 128.0f;   // units beyond the field, times the wave's scale
constexpr float ENTRY_RATE = 0.25f;      // of the curve a second
constexpr double ENTRY_SECONDS = 2.0;
constexpr float ENTRY_TANGENT = 100.0f;  // upward, at the field's centre
constexpr float SLOT_RATE = 0.5f;        // per second: on its slot 2 s after the entry
constexpr int PLAIN = 0;
constexpr int CHICKEN_FRAME = 24;
constexpr int LOOK_GLANCING = 1;

enum Type { ASTRONAUT, GUNNER, CHICKEN, CHICK };

} // namespace

WaveRollingBall::WaveRollingBall()
{
    applyIndexedSettings(*this);
}

void WaveRollingBall::start()
{
    runIndexedStart(*this);
}

// The type is the ring index passed by local_createWave, whose RINGS order matches the Type enum;
// each type gets its own tilt mode, and only chickens get a skin and look mode.
Enemy* WaveRollingBall::helper_createEnemy(WaveScript& s, int type)
{
    switch (type) {
    case ASTRONAUT: {
        auto* astronaut = s.make<Astronaut>([](Astronaut& a) { a.init(); });
        s.setRotationMode(*astronaut, rotation::TILT_EIGHTH);
        return astronaut;
    }
    case GUNNER: {
        auto* gunner = s.make<UfoGunner>([](UfoGunner& u) { u.init(); });
        s.setRotationMode(*gunner, rotation::TILT_QUARTER);
        return gunner;
    }
    case CHICKEN: {
        auto* chicken = s.make<Chicken>([](Chicken& c) { c.init(); });
        s.setRotationMode(*chicken, rotation::TILT_HALF);
        chicken->setSkin(PLAIN, CHICKEN_FRAME);
        chicken->setLookMode(LOOK_GLANCING);
        return chicken;
    }
    case CHICK: {
        auto* chick = s.make<Chick>([](Chick& c) { c.init(); });
        s.setRotationMode(*chick, rotation::TILT_HALF);
        return chick;
    }
    // local_createWave passes r only up to 3, the last RINGS index, so this branch is not reached
    // from there.
    default:
        OVX_FAIL(L"Unhandled enemy type.");
    }
}

void WaveRollingBall::local_createWave()
{
    WaveScript s;

    auto* carrier = s.spawnEnemy<EnemyGroup>();
    s.setRotationMode(*carrier, rotation::LEVEL);
    s.setLoop(*carrier, loop::FOREVER);
    auto* swing = s.make<MoverBezier>([](MoverBezier& m) { m.setSpeed(CARRIER_RATE, true); });
    // The carrier passes through x = -100 and +100 at three quarters of the half height above the
    // centre.
    const float y = CARRIER_Y * s.halfHeight();
    swing->addKnot({CARRIER_X, y, 0.0f}, {0.0f, CARRIER_TANGENT, 0.0f});
    swing->addKnot({-CARRIER_X, y, 0.0f}, {0.0f, CARRIER_TANGENT, 0.0f});
    swing->closePath();
    s.queue(*carrier, *swing);

    // The field grown by m on every side: x from -halfW - m to halfW + m, y from -halfH - m to
    // halfH + m.
    const float m = ENTRY_MARGIN * playfieldScale;
    const FloatRect entry{-s.halfWidth() - m, s.halfHeight() + m, s.halfWidth() + m, -s.halfHeight() - m};

    for (int r = 0; r < static_cast<int>(std::size(RINGS)); ++r) {
        const Ring& ring = RINGS[r];
        // A cap of 1 over the ring's batches; rings 0 and 1 have a single batch, ring 2 two and
        // ring 3 three.
        auto* ringGroup = s.make<EnemyGroupCappedRelease>([](EnemyGroupCappedRelease& g) { g.init(1); });
        carrier->addMember(ringGroup);
        for (int k = 0; k < ring.batches; ++k) {
            auto* batch = s.make<EnemyGroupTimedRelease>([&](EnemyGroupTimedRelease& g) {
                g.init(ring.delay, RELEASE_INTERVAL, RELEASE_INTERVAL);
            });
            ringGroup->addMember(batch);
            // The batch sits at the carrier's origin and spins in the carrier's frame, so its
            // enemies' slots turn about the swinging centre at the ring's own speed.
            s.placeAt(*batch, 0.0f, 0.0f, 0.0f);
            auto* spin = s.make<MoverSpin>([&](MoverSpin& sp) { sp.setSpinSpeed(ring.spin); });
            spin->setTarget(carrier);
            s.queue(*batch, *spin);

            for (int j = 0; j < ring.perBatch; ++j) {
                // Even steps round the circle: ring 1's eight enemies sit 45 degrees apart, ring
                // 3's twenty-four 15 degrees apart.
                const float theta = static_cast<float>(j) / static_cast<float>(ring.perBatch) * 2.0f * PI;
                // Every entry lies on the upper half of the border: a ray
                // into the lower half enters at its mirror point.
                Vector3 p = intersectRayWithRect(0.0f, 0.0f, 0.0f, theta, entry);
                // For example, ring 1's j = 6 gives theta = 3 PI / 2, a ray straight down that
                // meets the rect at y = -halfH - m; it is folded here to the top edge at x = 0.
                p.y = std::fabs(p.y);
                Enemy* e = helper_createEnemy(s, r);
                batch->addMember(e);
                auto* in = s.make<MoverBezier>([](MoverBezier& b) { b.setSpeed(ENTRY_RATE, true); });
                // Zero tangent at the border point; the curve reaches the centre heading upward.
                in->addKnot(p, {0.0f, 0.0f, 0.0f});
                in->addKnot({0.0f, 0.0f, 0.0f}, {0.0f, ENTRY_TANGENT, 0.0f});
                in->setDuration(ENTRY_SECONDS);
                s.queue(*e, *in);
                // The slot sits at the ring's radius along theta, in the batch's frame, with angle
                // theta: ring 3's j = 6 lands at (0, 300).
                auto* slot = s.make<MoverPoint>([&](MoverPoint& pt) {
                    pt.setPoint({ring.radius * std::cos(theta), ring.radius * std::sin(theta), 0.0f}, theta);
                });
                slot->setBlendIn(blend::SINE_IN_OUT, SLOT_RATE);
                slot->setTarget(batch);
                s.queue(*e, *slot);
            }
        }
    }
}
