#include "game/waves/classic/WaveClassicCircular.h"

#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/waves/AnchorLap.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"

#include <cmath>

DEFINE_WAVE_CLASS(WaveClassicCircular)
DEFINE_WAVE_MESSAGE(WaveClassicCircular, Start, 0xbec9d79bu)
DEFINE_WAVE_MESSAGE(WaveClassicCircular, CreateWave, 0x076c1694u)

namespace {

constexpr float ZONE_DEPTH = 0.25f;  // logical screen heights below the centre, times the scale
constexpr float ZONE_RADIUS = 100.0f; // units

constexpr int COLUMNS = 8;
constexpr int ROWS = 5;
constexpr float BLOCK_WIDTH = 500.0f; // units between the outer columns
constexpr float BLOCK_HEIGHT = 300.0f; // units: rows step a fifth of it
constexpr float BOTTOM_ROW = -80.0f;  // units, relative to the anchor
constexpr double RELEASE_INTERVAL = 0.1; // seconds
constexpr float ENTRY_RATE = 0.2f;    // the whole path would take 5 s...
constexpr double ENTRY_SECONDS = 3.0; // ...but it is cut at three fifths
constexpr float TOP = 1.15f;          // half play-field heights: the first knot
// Row j's knots step by j / 3 (so row 4 lies beyond row 3), in half
// play-field sizes.
constexpr float ROW_STEPS = 3.0f;
constexpr float FIRST_X = -0.9f, FIRST_X_STEP = 1.8f;
constexpr float RIGHT_X = 0.8f, SIDE_X_STEP = 0.1f;
constexpr float BOTTOM_Y = -0.9f, BOTTOM_Y_STEP = 0.1f;
constexpr float LEFT_X = -0.8f;
constexpr float AIM = 100.0f;          // the first tangent's length
constexpr float DOWN = 100.0f, ACROSS = 300.0f, UP = 200.0f, INTO_SLOT = 50.0f; // tangents
constexpr float FACING_UP = 1.5707964f;
constexpr float SLOT_BLEND_RATE = 0.5f; // per second: a 2 s blend
constexpr int LOOK_AT_SHIP = 2;
constexpr int SKINS_PER_COLUMN = 6;

// The block's anchor: 8 s a lap between x = -100 and +100 round y = 50,
// tilting a sixteenth of its heading's cosine.
constexpr AnchorLap ANCHOR_LAP{100.0f, 50.0f, -20.0f, 0.125f, rotation::TILT_SIXTEENTH};

} // namespace

WaveClassicCircular::WaveClassicCircular()
{
    applyIndexedSettings(*this);
}

void WaveClassicCircular::start()
{
    Wave::start();
    showZoneLabel(0.0f, -ZONE_DEPTH * static_cast<float>(LOGICAL_HEIGHT) * playfieldScale, 0.0f, ZONE_RADIUS, true);
}

void WaveClassicCircular::local_createWave()
{
    WaveScript s;
    const float halfW = s.halfWidth(), halfH = s.halfHeight();
    AnchorEnemy* anchor = spawnLappingAnchor(s, ANCHOR_LAP);
    auto* group = s.spawnInto<EnemyGroupTimedRelease>(s.enemyLayer(), [](EnemyGroupTimedRelease& g) {
        g.init(0.0, RELEASE_INTERVAL, RELEASE_INTERVAL);
    });

    for (int i = 0; i < COLUMNS; ++i)
        for (int j = 0; j < ROWS; ++j) {
            // Column 0 is the rightmost; row 0 the bottom one.
            const float x = BLOCK_WIDTH / 2.0f - static_cast<float>(i) / static_cast<float>(COLUMNS - 1) * BLOCK_WIDTH;
            const float y = static_cast<float>(j) / static_cast<float>(ROWS) * BLOCK_HEIGHT + BOTTOM_ROW;
            const float step = static_cast<float>(j) / ROW_STEPS;
            const float x1 = FIRST_X * halfW + step * FIRST_X_STEP * halfW;
            const float x2 = RIGHT_X * halfW + step * SIDE_X_STEP * halfW;
            const float y3 = BOTTOM_Y * halfH - step * BOTTOM_Y_STEP * halfH;
            const float x4 = LEFT_X * halfW - step * SIDE_X_STEP * halfW;
            const float top = TOP * halfH;

            Enemy* enemy = nullptr;
            if (i >= 1 && i <= COLUMNS - 2 && j >= 1 && j <= ROWS - 2) {
                auto* chicken = s.make<Chicken>([](Chicken& e) { e.init(); });
                chicken->setSkin(0, SKINS_PER_COLUMN * i + j);
                chicken->setLookMode(LOOK_AT_SHIP);
                enemy = chicken;
            } else {
                enemy = s.make<Chick>([](Chick& e) { e.init(); });
            }
            group->addMember(enemy);

            auto* entry = s.make<MoverBezier>([](MoverBezier& m) { m.setSpeed(ENTRY_RATE, true); });
            const float aim = std::atan2(-top, x2 - x1);
            entry->addKnot({x1, top, 0.0f}, {AIM * std::cos(aim), AIM * std::sin(aim), 0.0f});
            entry->addKnot({x2, 0.0f, 0.0f}, {0.0f, -DOWN, 0.0f});
            entry->addKnot({0.0f, y3, 0.0f}, {-ACROSS, 0.0f, 0.0f});
            entry->addKnot({x4, 0.0f, 0.0f}, {0.0f, UP, 0.0f});
            entry->addKnot({x, y, 0.0f}, {0.0f, INTO_SLOT, 0.0f});
            entry->setDuration(ENTRY_SECONDS);
            s.queue(*enemy, *entry);

            auto* slot = s.make<MoverPoint>([&](MoverPoint& m) { m.setPoint({x, y, 0.0f}, FACING_UP); });
            slot->setBlendIn(blend::SINE_IN_OUT, SLOT_BLEND_RATE);
            slot->setTarget(anchor);
            s.queue(*enemy, *slot);
        }
}
