/*
 * Builds eight fixed Bezier paths and eight timed streams of egg shells; stream g rides path g.
 * Each path drops from an entry point above the top edge to a middle point, rounds a top point,
 * passes the middle point again and leaves through the entry, and the path index stretches
 * positions and tangents so later paths swing wider. Every shell loops forever between one ride
 * along its path and a five-second wait. A nonzero variant flips the layout to the other side,
 * rides at half the rate and seals a creature from creatureOf in each shell.
 */
#include "game/waves/shields/WaveCyclone.h"

#include "engine/net/NetRandom.h"
#include "engine/net/NetRole.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chickens/ChickenShooter.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/shells/EggShellVariant.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverAlongPath.h"
#include "game/objects/movers/MoverRandomBezier.h"
#include "game/objects/movers/MoverWait.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"

DEFINE_WAVE_CLASS(WaveCyclone)
DEFINE_WAVE_MESSAGE(WaveCyclone, CreateWave, 0xb53021aau)

namespace {

constexpr int STREAMS = 8;
constexpr int SHELLS = 10; // per stream
constexpr double STREAM_DELAY = 0.75;   // seconds between streams
constexpr double SHELL_INTERVAL = 0.25; // seconds between a stream's shells
constexpr float ENTRY_HEIGHT = 1.15f;   // half heights: above the top edge
// Knot 1's tangent shrinks from 400 to 100 units across the streams; the
// loop's tangent grows from 100 to 200.
constexpr float ENTRY_TANGENT = 400.0f, ENTRY_TANGENT_SHRINK = 300.0f;
constexpr float LOOP_TANGENT = 100.0f, LOOP_TANGENT_GROWTH = 100.0f;
constexpr float LARGEST_SCALE = 0.9f, SCALE_SHRINK = 0.4f, SCALE_SPREAD = 0.1f;
constexpr int NO_COIN = 0;
constexpr float FAST_RATE = 0.25f;     // paths a second (variant 0)
constexpr float SLOW_RATE = 0.125f;    // variant 1
constexpr double PAUSE = 5.0;          // seconds out of sight
// Member index m picks the creature: 0 to 2 chicks, 3 to 5 chickens, 6 to 9 shooters, so four
// shooters per stream since SHELLS is 10.
constexpr int CHICKS = 3, CHICKENS = 3; // per stream, then shooters
constexpr int CHICKEN_FRAME = 12;
constexpr float ROAM_SPEED = 100.0f;
constexpr float ROAM_TANGENT = 200.0f;

Enemy* creatureOf(WaveScript& s, int m)
{
    if (m < CHICKS) {
        auto* chick = s.make<Chick>([](Chick& c) { c.init(); });
        s.setRotationMode(*chick, rotation::TILT_HALF);
        return chick;
    }
    const bool bShooter = m >= CHICKS + CHICKENS;
    Chicken* chicken = bShooter ? s.make<ChickenShooter>([](ChickenShooter& c) { c.init(); })
                                : s.make<Chicken>([](Chicken& c) { c.init(); });
    chicken->setLookMode(Chicken::LOOK_AT_PLAYER);
    if (bShooter)
        chicken->setSkin(Chicken::SKIN_METAL, 0);
    else
        chicken->setSkin(Chicken::SKIN_STRIPES, CHICKEN_FRAME);
    s.setRotationMode(*chicken, rotation::TILT_HALF);
    return chicken;
}

} // namespace

WaveCyclone::WaveCyclone()
{
    applyIndexedSettings(*this);
}

void WaveCyclone::local_createWave()
{
    WaveScript s;
    NetRandom& random = THEROLE->netRandom;
    // Any nonzero variant counts as mirrored, not only 1.
    const bool bMirrored = variant != 0;
    const float side = bMirrored ? -1.0f : 1.0f;
    const float rate = bMirrored ? SLOW_RATE : FAST_RATE;
    const float w = 2.0f * s.halfWidth(), h = 2.0f * s.halfHeight();

    PathObject* paths[STREAMS];
    for (int k = 0; k < STREAMS; ++k) {
        const float u = static_cast<float>(k) / (STREAMS - 1);
        const float a = ENTRY_TANGENT - ENTRY_TANGENT_SHRINK * u;
        const float b = LOOP_TANGENT + LOOP_TANGENT_GROWTH * u;
        auto* path = s.spawnInto<PathObject>(s.pathLayer(), [](PathObject& p) { p.setMotion(0, 0.0f, 0.0f); });
        // u runs 0 to 1 in steps of 1/7: path 0 enters at x = -side·w/2 and path 7 at x = 0, while
        // the middle point moves out from side·w/4 to side·w/2 and the loop's top climbs from h/4
        // to h/2.
        const Vector3 entry{-side * w / 2.0f * (1.0f - u), ENTRY_HEIGHT * h / 2.0f, 0.0f};
        const Vector3 middle{side * w / 4.0f * (1.0f + u), 0.0f, 0.0f};
        path->addKnot(entry, {0.0f, -a, 0.0f});
        path->addKnot(middle, {0.0f, -b, 0.0f});
        // The top tangent points along side, so mirroring also reverses the way the loop turns.
        path->addKnot({0.0f, h / 4.0f * (1.0f + u), 0.0f}, {side * b, 0.0f, 0.0f});
        path->addKnot(middle, {0.0f, -b, 0.0f});
        // Reversing the entry tangent makes the shell climb back out the way it came in.
        path->addKnot(entry, {0.0f, a, 0.0f});
        paths[k] = path;
    }

    for (int g = 0; g < STREAMS; ++g) {
        auto* stream = s.spawnInto<EnemyGroupTimedRelease>(s.enemyLayer(), [&](EnemyGroupTimedRelease& t) {
            // Stream g starts 0.75g seconds in, 5.25 s for the last, then lets out a shell every
            // quarter second.
            t.init(STREAM_DELAY * g, SHELL_INTERVAL, SHELL_INTERVAL);
        });
        // Base scale falls from 0.9 for stream 0 to 0.5 for stream 7; each shell then adds its own
        // draw from getF(SCALE_SPREAD), taken in creation order.
        const float base = LARGEST_SCALE - SCALE_SHRINK * static_cast<float>(g) / (STREAMS - 1);
        for (int m = 0; m < SHELLS; ++m) {
            const float scale = base + random.getF(SCALE_SPREAD);
            auto* shell = s.make<EggShellVariant>([&](EggShellVariant& e) { e.construct(scale, NO_COIN); });
            stream->addMember(shell);
            s.setLoop(*shell, loop::FOREVER);
            if (bMirrored) {
                Enemy* creature = creatureOf(s, m);
                shell->setContent(creature);
                s.setLoop(*creature, loop::afterFirst(1));
                auto* roam = s.make<MoverRandomBezier>([](MoverRandomBezier& r) {
                    r.setup(ROAM_SPEED, false, -0.8f, 0.8f, 0.8f, -0.5f, ROAM_TANGENT);
                });
                s.queue(*creature, *roam);
            }
            auto* ride = s.make<MoverAlongPath>(
                [&](MoverAlongPath& r) { r.setup(paths[g], 0.0f, 1.0f, easing::LINEAR, rate); });
            s.queue(*shell, *ride);
            auto* pause = s.make<MoverWait>([](MoverWait& p) { p.setWaitTime(PAUSE); });
            s.queue(*shell, *pause);
        }
    }
}
