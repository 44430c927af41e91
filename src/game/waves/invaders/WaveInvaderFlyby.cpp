/*
 * Releases sixteen formations from one timed-release group, with gaps drawn between SHORTEST_GAP
 * and LONGEST_GAP. Each formation draws its own speed, an entry column b and an exit column c. It
 * flies a two-knot Bezier path from above the top edge to below the bottom, then is removed. Its
 * invaders take the first formationSize entries of ARROWHEAD as offsets inside the formation.
 */
#include "game/waves/invaders/WaveInvaderFlyby.h"

#include "engine/net/NetRandom.h"
#include "engine/net/NetRole.h"
#include "game/enemies/invaders/Invader.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"

#include <cmath>

DEFINE_WAVE_CLASS(WaveInvaderFlyby)
DEFINE_WAVE_MESSAGE(WaveInvaderFlyby, Start, 0xfea60993u)
DEFINE_WAVE_MESSAGE(WaveInvaderFlyby, CreateWave, 0x280ccb8cu)

namespace {

constexpr int SUBTITLE_BEGINNER = 1525; // "Beginner Loop"; 1526, 1527 follow
constexpr double FIRST_DELAY = 0.0;
constexpr double SHORTEST_GAP = 1.0;   // seconds between releases
constexpr double LONGEST_GAP = 2.0;
constexpr float SPEED_SPREAD = 150.0f; // units a second, drawn
constexpr float SLOWEST = 50.0f;
constexpr float COLUMN_SPREAD = 1.8f;  // half widths, drawn
constexpr float LEFTMOST = 0.9f;
constexpr double MIN_COLUMN_GAP = 0.4; // half widths between entry and exit
constexpr float ENTRY_HEIGHT = 1.15f;  // half heights: above the top edge
constexpr float EXIT_DEPTH = 1.3f;     // times the entry height, below
constexpr int ALIEN_TYPE = 5;

// An invader's offset in units from its formation's origin.
struct Offset {
    float x, y;
};
// The leader at the tip, the rows above it.
constexpr Offset ARROWHEAD[] = {{0, 0}, {-30, 60}, {30, 60}, {-60, 120}, {0, 120}, {60, 120}};

} // namespace

WaveInvaderFlyby::WaveInvaderFlyby()
{
    applyIndexedSettings(*this);
}

void WaveInvaderFlyby::start()
{
    // The subtitle ids are consecutive, so variant 1 shows SUBTITLE_BEGINNER + 1.
    if (variant >= 0 && variant <= 2)
        subtitleText = SUBTITLE_BEGINNER + variant;
    Wave::start();
}

void WaveInvaderFlyby::local_createWave()
{
    WaveScript s;
    NetRandom& random = THEROLE->netRandom;
    const float w = s.halfWidth(), h = s.halfHeight();
    auto* release = s.spawnEnemy<EnemyGroupTimedRelease>(
        [](EnemyGroupTimedRelease& g) { g.init(FIRST_DELAY, SHORTEST_GAP, LONGEST_GAP); });
    // formationSize returns at most 6, the number of ARROWHEAD entries, so the loop below stays
    // inside the table.
    const int size = formationSize(variant);

    for (int n = 0; n < FORMATIONS; ++n) {
        const float speed = random.getF(SPEED_SPREAD) + SLOWEST;
        const float b = random.getF(COLUMN_SPREAD) - LEFTMOST;
        // Columns are in half widths; b is fixed and c is redrawn until the two are at least
        // MIN_COLUMN_GAP apart, so every path moves sideways.
        float c = random.getF(COLUMN_SPREAD) - LEFTMOST;
        while (std::fabs(static_cast<double>(b) - static_cast<double>(c)) < MIN_COLUMN_GAP)
            c = random.getF(COLUMN_SPREAD) - LEFTMOST;

        auto* formation = s.make<EnemyGroup>([](EnemyGroup& g) { g.init(); });
        release->addMember(formation);
        s.setRotationMode(*formation, rotation::LEVEL);
        auto* path = s.make<MoverBezier>([speed](MoverBezier& m) { m.setSpeed(speed, false); });
        // Both tangents point straight down with length h, so the formation leaves and arrives
        // heading downward, bending between the two columns.
        const Vector3 down(0.0f, -h, 0.0f);
        path->addKnot({b * w, ENTRY_HEIGHT * h, 0.0f}, down);
        // The exit is EXIT_DEPTH times farther down than the entry is up: with h = 300 it enters
        // at y = 345 and leaves at y = -448.5.
        path->addKnot({c * w, -EXIT_DEPTH * ENTRY_HEIGHT * h, 0.0f}, down);
        s.queue(*formation, *path);
        // At its path's end the formation leaves with whoever is in it.
        s.queueRemoval(*formation);

        for (int i = 0; i < size; ++i) {
            auto* invader = s.make<Invader>([](Invader& v) { v.construct(ALIEN_TYPE); });
            formation->addMember(invader);
            // Members are placed relative to the formation, so the whole arrowhead follows the
            // formation's path.
            s.placeAt(*invader, ARROWHEAD[i].x, ARROWHEAD[i].y, 0.0f, formation);
        }
    }
}
