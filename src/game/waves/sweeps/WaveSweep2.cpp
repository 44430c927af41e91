/*
 * Builds a wave of six timed-release trains of eight members, each train lapping one of six loops
 * for ever. The loops enter from above the field and differ by a fraction f = i/6 that shifts
 * their knots and shortens their tangents. Variant 1 mirrors every loop left to right, halves the
 * lap rate and fills the trains with chicks and UFO gunners instead of striped chickens.
 */
#include "game/waves/sweeps/WaveSweep2.h"

#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/ufos/UfoGunner.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverAlongPath.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/WaveStarts.h"

#include <array>

DEFINE_WAVE_CLASS(WaveSweep2)
DEFINE_WAVE_MESSAGE(WaveSweep2, CreateWave, 0xd7f7c5b3u)
DEFINE_WAVE_MESSAGE(WaveSweep2, Start, 0x277c265au)

namespace {

constexpr int LOOPS = 6; // also the trains
constexpr int MEMBERS = 8;
constexpr double TRAIN_STAGGER = 0.125; // seconds between the trains' first releases
constexpr double MEMBER_GAP = 0.25;     // seconds between a train's members
constexpr float LAP_RATE_NARROW = 0.25f; // laps a second
constexpr float LAP_RATE_WIDE = 0.125f;
constexpr int GUNNER_EVERY = 4; // in 116, member n of train t is a gunner when (t + n) is a multiple

} // namespace

WaveSweep2::WaveSweep2()
{
    applyIndexedSettings(*this);
}

void WaveSweep2::start()
{
    runIndexedStart(*this);
}

void WaveSweep2::local_createWave()
{
    WaveScript s;
    const float halfW = s.halfWidth(), halfH = s.halfHeight();
    const bool wide = variant == 1;
    const float mirror = wide ? -1.0f : 1.0f;
    // Tangents are units of the unscaled field, grown with the view.
    const float k = playfieldScale;
    std::array<PathObject*, LOOPS> loops{};
    for (int i = 0; i < LOOPS; ++i) {
        // The inner loops enter further right, swing nearer the centre and
        // turn higher, with shorter tangents.
        const float f = static_cast<float>(i) / LOOPS;
        // For f = 0.5 the entry is at x 0, and the loop passes 0.75 half widths right, 0.75 half
        // heights down and 0.75 half widths left, with every tangent 150 units times the scale.
        const Vector3 entry(mirror * (2.0f * f - 1.0f) * halfW, 1.15f * halfH, 0.0f);
        PathObject* p = loops[static_cast<size_t>(i)] =
            s.spawnInto<PathObject>(s.pathLayer(), [](PathObject& o) { o.setMotion(0, 0.0f, 0.0f); });
        p->addKnot(entry, {0.0f, -(200.0f - 100.0f * f) * k, 0.0f});
        p->addKnot({mirror * 0.5f * (1.0f + f) * halfW, 0.0f, 0.0f}, {0.0f, -(100.0f + 100.0f * f) * k, 0.0f});
        p->addKnot({0.0f, (0.5f * f - 1.0f) * halfH, 0.0f}, {-mirror * (200.0f - 100.0f * f) * k, 0.0f, 0.0f});
        p->addKnot({-mirror * (1.0f - 0.5f * f) * halfW, 0.0f, 0.0f}, {0.0f, (200.0f - 100.0f * f) * k, 0.0f});
        // The last knot repeats the entry point instead of closing the path, so a lap from 0 to 1
        // ends where it began.
        p->addKnot(entry, {0.0f, (100.0f + 100.0f * f) * k, 0.0f});
    }

    // At 0.25 laps a second a lap takes 4 s, and 8 s in variant 1.
    const float rate = wide ? LAP_RATE_WIDE : LAP_RATE_NARROW;
    for (int t = 0; t < LOOPS; ++t) {
        auto* train = s.spawnEnemy<EnemyGroupTimedRelease>([t](EnemyGroupTimedRelease& g) {
            g.init(TRAIN_STAGGER * t, MEMBER_GAP, MEMBER_GAP);
        });
        for (int n = 0; n < MEMBERS; ++n) {
            Enemy* member = nullptr;
            if (!wide) {
                auto* chicken = s.make<Chicken>([](Chicken& c) { c.init(); });
                // Trains 4 and 5 repeat the skin frames of trains 0 and 1.
                chicken->setSkin(Chicken::SKIN_STRIPES, 2 * (t % 4));
                chicken->setLookMode(Chicken::LOOK_AT_PLAYER);
                member = chicken;
            } else if ((t + n) % GUNNER_EVERY == 0) {
                member = s.make<UfoGunner>([](UfoGunner& u) { u.init(); });
                s.setRotationMode(*member, rotation::TILT_QUARTER);
            } else {
                member = s.make<Chick>([](Chick& c) { c.init(); });
            }
            train->addMember(member);
            s.setLoop(*member, loop::FOREVER);
            auto* lap = s.make<MoverAlongPath>([&](MoverAlongPath& m) {
                m.setup(loops[static_cast<size_t>(t)], 0.0f, 1.0f, easing::LINEAR, rate);
            });
            s.queue(*member, *lap);
        }
    }
}
