/*
 * Builds a wave of eight timed-release trains of eight chickens that loop for ever over sixteen
 * bowed open tracks, eight sideways and eight upright. trackOf gives each index a side and a bow
 * level, which shape both tracks of that index. Each member flies its train's sideways and upright
 * tracks forward, then the tracks four indices on in reverse with its heading flipped, resting
 * after each. Variant 1 uses metal chicken shooters and a faster rate.
 */
#include "game/waves/sweeps/WaveSweep1.h"

#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chickens/ChickenShooter.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverAlongPath.h"
#include "game/objects/movers/MoverWait.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/WaveStarts.h"

#include <array>

DEFINE_WAVE_CLASS(WaveSweep1)
DEFINE_WAVE_MESSAGE(WaveSweep1, CreateWave, 0xa7046852u)
DEFINE_WAVE_MESSAGE(WaveSweep1, Start, 0x8434b899u)

namespace {

constexpr int TRACKS = 8; // of each direction; also the trains
constexpr int MEMBERS = 8;
constexpr double TRAIN_STAGGER = 0.125; // seconds between the trains' first releases
constexpr double MEMBER_GAP = 0.25;     // seconds between a train's members
constexpr double REST = 1.0;            // seconds between two tracks
constexpr float RATE_NARROW = 0.35f;    // tracks a second
constexpr float RATE_WIDE = 0.5f;
constexpr int SHOOTER_FRAME = 24;

// Track i's side (-1 below or left of the centre, +1 above or right) and
// how far out it bows, 0 to 1 in sevenths: the low tracks take the even
// sevenths, the high ones the odd.
struct Track {
    float side;
    float level;
};
Track trackOf(int i)
{
    // Indices 0 to 3 give levels 0, 2/7, 4/7 and 6/7 below; 4 to 7 give 1/7, 3/7, 5/7 and 1 above.
    if (i < 4)
        return {-1.0f, 2.0f * static_cast<float>(i) / 7.0f};
    return {1.0f, 2.0f * static_cast<float>(i) / 7.0f - 1.0f};
}

} // namespace

WaveSweep1::WaveSweep1()
{
    applyIndexedSettings(*this);
}

void WaveSweep1::start()
{
    runIndexedStart(*this);
}

void WaveSweep1::local_createWave()
{
    WaveScript s;
    const float halfW = s.halfWidth(), halfH = s.halfHeight();
    std::array<PathObject*, TRACKS> across{}, upright{};
    auto path = [&s] {
        return s.spawnInto<PathObject>(s.pathLayer(), [](PathObject& p) { p.setMotion(0, 0.0f, 0.0f); });
    };
    for (int i = 0; i < TRACKS; ++i) {
        const Track t = trackOf(i);
        // Both ends sit 0.05 to 0.5 half heights from the centre line, and the middle bows further
        // out. For i = 7 (level 1) the ends are at 0.5, the sideways middle at 1.0 and the upright
        // middle at 0.9 half heights.
        const float end = t.side * (0.05f + 0.45f * t.level) * halfH;
        const float acrossMiddle = t.side * 0.5f * (1.0f + t.level) * halfH;
        const float uprightMiddle = t.side * (0.4f + 0.5f * t.level) * halfH;
        PathObject* h = across[static_cast<size_t>(i)] = path();
        // Sideways tracks start and finish 1.1 half widths out, past the field edges; upright ones
        // use 1.15 half heights. Neither is closed, since every leg runs end to end.
        h->addKnot({-1.1f * halfW, end, 0.0f}, {0.5f * halfW, 0.0f, 0.0f});
        h->addKnot({0.0f, acrossMiddle, 0.0f}, {0.25f * halfW, 0.0f, 0.0f});
        h->addKnot({1.1f * halfW, end, 0.0f}, {0.5f * halfW, 0.0f, 0.0f});
        PathObject* v = upright[static_cast<size_t>(i)] = path();
        v->addKnot({end, -1.15f * halfH, 0.0f}, {0.0f, 0.5f * halfH, 0.0f});
        v->addKnot({uprightMiddle, 0.0f, 0.0f}, {0.0f, 0.25f * halfH, 0.0f});
        v->addKnot({end, 1.15f * halfH, 0.0f}, {0.0f, 0.5f * halfH, 0.0f});
    }

    const bool wide = variant == 1;
    const float rate = wide ? RATE_WIDE : RATE_NARROW;
    for (int t = 0; t < TRACKS; ++t) {
        auto* train = s.spawnEnemy<EnemyGroupTimedRelease>([t](EnemyGroupTimedRelease& g) {
            g.init(TRAIN_STAGGER * t, MEMBER_GAP, MEMBER_GAP);
        });
        // The far side's tracks of the same level, flown backwards.
        PathObject* h = across[static_cast<size_t>(t)];
        PathObject* v = upright[static_cast<size_t>(t)];
        // Index t + 4 wraps to the other side of the centre: track 0 below pairs with track 4
        // above, and track 5 with track 1.
        PathObject* hBack = across[static_cast<size_t>((t + 4) % TRACKS)];
        PathObject* vBack = upright[static_cast<size_t>((t + 4) % TRACKS)];
        // Trains 0 to 3 and trains 4 to 7 share skin frames 0, 2, 4 and 6.
        const int frame = 2 * (t % 4);
        for (int n = 0; n < MEMBERS; ++n) {
            Chicken* chicken = nullptr;
            if (wide) {
                chicken = s.make<ChickenShooter>([](ChickenShooter& c) { c.init(); });
                chicken->setSkin(Chicken::SKIN_METAL, SHOOTER_FRAME + frame);
            } else {
                chicken = s.make<Chicken>([](Chicken& c) { c.init(); });
                chicken->setSkin(Chicken::SKIN_STRIPES, frame);
            }
            chicken->setLookMode(Chicken::LOOK_AT_PLAYER);
            train->addMember(chicken);
            s.setLoop(*chicken, loop::FOREVER);
            auto along = [&](PathObject* track, float from, float to, bool flip) {
                auto* leg = s.make<MoverAlongPath>([&](MoverAlongPath& m) {
                    m.setup(track, from, to, easing::LINEAR, rate);
                    if (flip)
                        m.setFlipHeading(true);
                });
                s.queue(*chicken, *leg);
            };
            auto rest = [&] {
                auto* leg = s.make<MoverWait>([](MoverWait& m) { m.setWaitTime(REST); });
                s.queue(*chicken, *leg);
            };
            along(h, 0.0f, 1.0f, false);
            rest();
            along(v, 0.0f, 1.0f, false);
            rest();
            // At 0.35 tracks a second each leg takes about 2.9 s, so a full cycle with its four 1
            // s rests lasts about 15.4 s.
            along(hBack, 1.0f, 0.0f, true);
            rest();
            along(vBack, 1.0f, 0.0f, true);
            rest();
        }
    }
}
