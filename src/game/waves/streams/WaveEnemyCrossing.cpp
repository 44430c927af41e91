/*
 * Builds fifteen convoys in an outer timed-release group that lets one out every 3 s. Each convoy
 * is itself a timed-release group that lets its members out every 0.5 s. A convoy draws 2 to 10
 * members: a bomber first, then chicks. All members of a convoy share one four-knot Bezier path,
 * mirrored by side, and each member is queued for removal when its path ends.
 */
#include "game/waves/streams/WaveEnemyCrossing.h"

#include "engine/net/NetRandom.h"
#include "engine/net/NetRole.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/ufos/UfoBomber.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"

#include <cmath>

DEFINE_WAVE_CLASS(WaveEnemyCrossing)
DEFINE_WAVE_MESSAGE(WaveEnemyCrossing, CreateWave, 0xd9fe4123u)

namespace {

constexpr int CONVOYS = 15;
constexpr double CONVOY_INTERVAL = 3.0; // seconds
constexpr double MEMBER_INTERVAL = 0.5; // seconds
constexpr int MIN_MEMBERS = 2;
constexpr int MEMBER_SPREAD = 9;        // drawn: 2 to 10 members
constexpr float PATH_RATE = 0.125f;     // of the path a second: 8 s across
constexpr int MIXED_STYLE = 2;
constexpr float TANGENT = 100.0f;
constexpr float BEYOND_EDGE = 1.1f;     // half widths: knots just off screen
constexpr float MIN_HEIGHT_GAP = 0.2f;  // half heights between entry and exit

} // namespace

WaveEnemyCrossing::WaveEnemyCrossing()
{
    applyIndexedSettings(*this);
}

void WaveEnemyCrossing::local_createWave()
{
    WaveScript s;
    NetRandom& random = THEROLE->netRandom;
    const float w = s.halfWidth(), h = s.halfHeight();
    auto* convoys = s.spawnInto<EnemyGroupTimedRelease>(
        s.enemyLayer(), [](EnemyGroupTimedRelease& g) { g.init(0.0, CONVOY_INTERVAL, CONVOY_INTERVAL); });

    for (int f = 0; f < CONVOYS; ++f) {
        auto* convoy = s.make<EnemyGroupTimedRelease>(
            [](EnemyGroupTimedRelease& g) { g.init(0.0, MEMBER_INTERVAL, MEMBER_INTERVAL); });
        convoys->addMember(convoy);

        // getI(9) plus 2 gives the 2 to 10 members named beside MEMBER_SPREAD.
        const int n = random.getI(MEMBER_SPREAD) + MIN_MEMBERS;
        // Turn column within ±0.8 half widths; side mirrors it for convoys from the right.
        const float x = random.getF(1.6f * w) - 0.8f * w;
        // Entry and exit heights are drawn in [-0.5h, 0.9h).
        const float y1 = random.getF(1.4f * h) - 0.5f * h;
        float y2 = random.getF(1.4f * h) - 0.5f * h;
        // Only y2 is redrawn, until the two heights differ by at least 0.2 half heights, so every
        // path has a vertical leg.
        while (std::fabs(y1 - y2) < MIN_HEIGHT_GAP * h)
            y2 = random.getF(1.4f * h) - 0.5f * h;
        // Convoy 0 and every even one come in from the right.
        const float side = f % 2 == 1 ? 1.0f : -1.0f;

        for (int j = 0; j < n; ++j) {
            Enemy* member;
            if (j == 0) {
                member = s.make<UfoBomber>([](UfoBomber& u) { u.init(); });
                s.setRotationMode(*member, rotation::LEVEL);
            } else {
                member = s.make<Chick>([](Chick& c) { c.init(); });
                s.setRotationMode(*member, rotation::TILT_HALF);
            }
            convoy->addMember(member);
            auto* path = s.make<MoverBezier>([](MoverBezier& b) { b.setSpeed(PATH_RATE, true); });
            path->setPathStyle(MIXED_STYLE);
            // The tangent points along the travel direction at every knot, which smooths the
            // corners into an S-bend.
            const Vector3 along(TANGENT * side, 0.0f, 0.0f);
            // Knots: enter 1.1 half widths off one side at y1, run to the turn column, shift to
            // y2, and leave 1.1 half widths off the other side.
            path->addKnot({-BEYOND_EDGE * side * w, y1, 0.0f}, along);
            path->addKnot({side * x, y1, 0.0f}, along);
            path->addKnot({side * x, y2, 0.0f}, along);
            path->addKnot({BEYOND_EDGE * side * w, y2, 0.0f}, along);
            s.queue(*member, *path);
            // Queued after the path, so a member that finishes its crossing is removed rather than
            // killed.
            s.queueRemoval(*member);
        }
    }
}
