/*
 * Builds twelve tracks as members of one timed-release group, so a new track is released every
 * TRACK_INTERVAL seconds. Each track is itself a timed-release group that lets out its invaders
 * one at a time. All of a track's invaders share one four-knot path: they enter beyond one side at
 * height y1, run to the column x0, jog to height y2 and leave beyond the other side. After the
 * path each invader is removed. Every random draw comes from THEROLE's netRandom, in loop order.
 */
#include "game/waves/invaders/WaveInvaderCrossing.h"

#include "engine/net/NetRandom.h"
#include "engine/net/NetRole.h"
#include "game/enemies/invaders/Invader.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"

#include <cmath>

DEFINE_WAVE_CLASS(WaveInvaderCrossing)
DEFINE_WAVE_MESSAGE(WaveInvaderCrossing, Start, 0x03c63275u)
DEFINE_WAVE_MESSAGE(WaveInvaderCrossing, CreateWave, 0xb868cfaeu)

namespace {

constexpr int SUBTITLE = 1523;          // "Look both ways!"
constexpr double TRACK_INTERVAL = 3.0;  // seconds
constexpr double MEMBER_INTERVAL = 0.5; // seconds
constexpr float PATH_RATE = 0.125f;     // of the path a second: 8 s across
constexpr int MIXED_STYLE = 2;
constexpr float TANGENT = 100.0f;
constexpr float BEYOND_EDGE = 1.1f;     // half widths: knots just off screen
constexpr float JOG_SPREAD = 1.6f;      // half widths, drawn
constexpr float JOG_LEFTMOST = 0.8f;
constexpr float HEIGHT_SPREAD = 1.4f;   // half heights, drawn
constexpr float LOWEST = 0.5f;          // half heights below the centre
constexpr double MIN_JOG = 0.2;         // half heights between entry and exit

} // namespace

WaveInvaderCrossing::WaveInvaderCrossing()
{
    applyIndexedSettings(*this);
}

void WaveInvaderCrossing::start()
{
    // Sets the subtitle before the base start runs.
    if (variant > 0)
        subtitleText = SUBTITLE;
    Wave::start();
}

void WaveInvaderCrossing::local_createWave()
{
    WaveScript s;
    NetRandom& random = THEROLE->netRandom;
    const float w = s.halfWidth(), h = s.halfHeight();
    auto* tracks = s.spawnEnemy<EnemyGroupTimedRelease>(
        [](EnemyGroupTimedRelease& g) { g.init(0.0, TRACK_INTERVAL, TRACK_INTERVAL); });
    // Each call draws a new height, shifted down by LOWEST * h so that it can fall below the
    // centre.
    const auto height = [&] { return random.getF(HEIGHT_SPREAD * h) - LOWEST * h; };

    for (int i = 0; i < TRACKS; ++i) {
        auto* track = s.make<EnemyGroupTimedRelease>(
            [](EnemyGroupTimedRelease& g) { g.init(0.0, MEMBER_INTERVAL, MEMBER_INTERVAL); });
        tracks->addMember(track);

        // The draw's bound grows with the variant: 3 in variant 0 and 9 in variant 2. The +1 keeps
        // every track from being empty.
        const int n = random.getI(3 * (variant + 1)) + 1;
        const int type = trackType(i);
        const float x0 = random.getF(JOG_SPREAD * w) - JOG_LEFTMOST * w;
        const float y1 = height();
        float y2 = height();
        // Redraws y2 until it is at least MIN_JOG * h from y1. With h = 300, the two heights must
        // be 60 units or more apart.
        while (std::fabs(static_cast<double>(y1) - static_cast<double>(y2)) < MIN_JOG * h)
            y2 = height();
        // Every knot x and tangent is multiplied by d, so d = -1 mirrors the path: it enters at
        // +1.1w on the right and leaves at -1.1w on the left.
        const float d = direction(variant, i);

        for (int j = 0; j < n; ++j) {
            auto* invader = s.make<Invader>([type](Invader& v) { v.construct(type); });
            track->addMember(invader);
            s.setRotationMode(*invader, rotation::LEVEL);
            auto* path = s.make<MoverBezier>([](MoverBezier& m) { m.setSpeed(PATH_RATE, true); });
            path->setPathStyle(MIXED_STYLE);
            const Vector3 along(TANGENT * d, 0.0f, 0.0f);
            path->addKnot({-d * BEYOND_EDGE * w, y1, 0.0f}, along);
            path->addKnot({d * x0, y1, 0.0f}, along);
            path->addKnot({d * x0, y2, 0.0f}, along);
            path->addKnot({d * BEYOND_EDGE * w, y2, 0.0f}, along);
            s.queue(*invader, *path);
            // Queued after the path, so an invader that survives is removed once its crossing
            // ends.
            s.queueRemoval(*invader);
        }
    }
}
