/*
 * Builds all of the wave's enemies in one pass. A timed-release group lets out twenty formation
 * groups; each formation holds two or three chickens on crossing Bezier descents and the fences
 * between neighbouring chickens. All random draws come from the role's NetRandom in a fixed order:
 * for each formation, first its tracks and then each chicken's speed. Variant 1 gives three metal
 * shooters per formation, and any other value gives two striped chickens.
 */
#include "game/waves/fences/WaveDescendingFencePairs.h"

#include "engine/net/NetRandom.h"
#include "engine/net/NetRole.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chickens/ChickenShooter.h"
#include "game/enemies/fences/Fence.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverWait.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/WaveStarts.h"

#include <cmath>

DEFINE_WAVE_CLASS(WaveDescendingFencePairs)
DEFINE_WAVE_MESSAGE(WaveDescendingFencePairs, Start, 0xd2153f78u)
DEFINE_WAVE_MESSAGE(WaveDescendingFencePairs, CreateWave, 0x060c4391u)

namespace {

constexpr int FORMATIONS = 20;
constexpr double SHORTEST_GAP = 1.0; // seconds between formations
constexpr double LONGEST_GAP = 2.0;
constexpr float TRACK_SPAN = 1.8f;   // tracks lie in [-0.9, 0.9) half widths
constexpr float TRACK_GAP = 0.4f;    // half widths between neighbouring tracks
constexpr float SLOWEST = 50.0f;     // units a second
constexpr float SPEED_SPAN = 150.0f;
constexpr float ENDS = 1.2f;         // half heights above and below the centre
constexpr int BODY_FRAME = 24;
constexpr double LINGER = 3.0;       // seconds below the field before removal
constexpr float FENCE_INSET = 35.0f; // units from each chicken's centre
constexpr double FENCE_ON = 999.0;   // seconds: on for the rest of the wave
constexpr double FENCE_OFF = 1.0;

} // namespace

WaveDescendingFencePairs::WaveDescendingFencePairs()
{
    applyIndexedSettings(*this);
}

void WaveDescendingFencePairs::start()
{
    runIndexedStart(*this);
}

void WaveDescendingFencePairs::local_createWave()
{
    WaveScript s;
    NetRandom& random = THEROLE->netRandom;
    const float w = s.halfWidth(), h = s.halfHeight();
    const bool bShooters = variant == 1;
    const int n = bShooters ? 3 : 2;
    // The first formation goes at once (delay 0.0), and each later one follows after a gap between
    // SHORTEST_GAP and LONGEST_GAP seconds.
    auto* release = s.spawnInto<EnemyGroupTimedRelease>(
        s.enemyLayer(), [](EnemyGroupTimedRelease& g) { g.init(0.0, SHORTEST_GAP, LONGEST_GAP); });

    for (int formation = 0; formation < FORMATIONS; ++formation) {
        auto* group = s.make<EnemyGroup>([](EnemyGroup& g) { g.init(); });
        release->addMember(group);

        // Neighbouring tracks at least TRACK_GAP apart; the last and the
        // first are not compared.
        float track[3];
        track[0] = random.getF(TRACK_SPAN) - TRACK_SPAN / 2.0f;
        // Example: with track[0] = 0.2, a draw of 0.4 for track[1] is only 0.2 away, so it is
        // drawn again; a draw of -0.5 is kept.
        for (int i = 1; i < n; ++i)
            do
                track[i] = random.getF(TRACK_SPAN) - TRACK_SPAN / 2.0f;
            while (std::fabs(track[i] - track[i - 1]) < TRACK_GAP);

        // Only the first n slots are filled, and the fence loop below reads no further than slot n
        // - 1.
        Chicken* chickens[3] = {};
        for (int j = 0; j < n; ++j) {
            // The speed lies in [50, 200) units a second: SLOWEST plus a draw up to SPEED_SPAN.
            const float speed = random.getF(SPEED_SPAN) + SLOWEST;
            Chicken* chicken = bShooters ? s.make<ChickenShooter>([](ChickenShooter& c) { c.init(); })
                                         : s.make<Chicken>([](Chicken& c) { c.init(); });
            chicken->setSkin(bShooters ? Chicken::SKIN_METAL : Chicken::SKIN_STRIPES, BODY_FRAME);
            chicken->setLookMode(Chicken::LOOK_AT_PLAYER);
            group->addMember(chicken);
            chickens[j] = chicken;

            auto* path = s.make<MoverBezier>([&](MoverBezier& m) { m.setSpeed(speed, false); });
            path->addKnot({track[j] * w, ENDS * h, 0.0f}, {0.0f, -h, 0.0f});
            // The chicken ends on the next chicken's track, and the last one wraps to track 0.
            // With n = 2, chicken 0 goes from track 0 to track 1 and chicken 1 goes back, so the
            // pair cross. Both tangents point straight down.
            path->addKnot({track[(j + 1) % n] * w, -ENDS * h, 0.0f}, {0.0f, -h, 0.0f});
            s.queue(*chicken, *path);
            auto* linger = s.make<MoverWait>([](MoverWait& m) { m.setWaitTime(LINGER); });
            s.queue(*chicken, *linger);
            s.queueRemoval(*chicken);
        }
        // This makes n - 1 fences in array order (0-1, and 1-2 when there are three); the last and
        // first chickens are never joined.
        for (int i = 1; i < n; ++i) {
            auto* fence = s.make<Fence>([&](Fence& f) {
                f.construct(chickens[i - 1], chickens[i], FENCE_INSET, 1.0f, FENCE_ON, FENCE_OFF, 0.0);
            });
            group->addMember(fence);
        }
    }
}
