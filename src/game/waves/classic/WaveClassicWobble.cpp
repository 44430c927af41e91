/*
 * Builds a wave of 24 anchor-and-chicken pairs. start() runs the base start and then shows a
 * safe-zone label; local_createWave() feeds one timed release group with each slot's anchor and
 * then its chicken. Each anchor flies in on a two-knot Bezier, and its chicken circles it on a
 * Lissajous mover aimed at that anchor. Variant 1 also binds a bubble to every chicken, with pop
 * times staggered by slot.
 */
#include "game/waves/classic/WaveClassicWobble.h"

#include "game/enemies/bubbles/Bubble.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverLissajous.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"

#include <cmath>

DEFINE_WAVE_CLASS(WaveClassicWobble)
DEFINE_WAVE_MESSAGE(WaveClassicWobble, Start, 0x96643681u)
DEFINE_WAVE_MESSAGE(WaveClassicWobble, CreateWave, 0xdf2a6f3au)

namespace {

constexpr float ZONE_ACROSS = 0.4f;   // logical screen widths right of the centre, times the scale
constexpr float ZONE_DOWN = 0.4f;     // logical screen heights below it
constexpr float ZONE_RADIUS = 100.0f; // units

constexpr float BLOCK_WIDTH = 500.0f;  // units between the outer columns
constexpr float BOTTOM_ROW = 20.0f;    // units
constexpr float ROW_SPAN = 200.0f;     // units: rows step a third of it
constexpr double RELEASE_INTERVAL = 0.1; // seconds
constexpr float ENTRY_RATE = 0.25f;    // the entry takes 4 s, whatever its length
constexpr float ENTRY_OUTSIDE = 1.1f;  // half play-field widths left of the centre
constexpr float ENTRY_TANGENT = 100.0f;
constexpr int LOOK_AT_SHIP = 2;
constexpr int FRAME_PLAIN = 24, FRAME_BUBBLED = 8;
constexpr float WOBBLE_RADIUS = 60.0f; // units
constexpr float WOBBLE_RATE = 0.1f;    // loops a second
constexpr float BUBBLE_RADIUS = 40.0f;
constexpr float BUBBLE_FIRST_POP = 5.0f, BUBBLE_POP_STEP = 0.1f; // seconds
constexpr float BUBBLE_WHOLE = 2.0f, BUBBLE_POPPED = 2.0f;       // seconds

} // namespace

float WaveClassicWobble::columnX(int i)
{
    // Columns run right to left: column 0 sits at x = 250 and column 7 at -250, about 71.4 units
    // apart.
    return BLOCK_WIDTH / 2.0f - static_cast<float>(i) / static_cast<float>(COLUMNS - 1) * BLOCK_WIDTH;
}

float WaveClassicWobble::rowY(int j)
{
    // Dividing by ROWS puts the three rows at 20, about 86.7 and about 153.3, so the top of the
    // span, 220, is never reached.
    return BOTTOM_ROW + static_cast<float>(j) / static_cast<float>(ROWS) * ROW_SPAN;
}

WaveClassicWobble::WaveClassicWobble()
{
    applyIndexedSettings(*this);
}

void WaveClassicWobble::start()
{
    Wave::start();
    // The base start runs first. The y is negated so that a positive ZONE_DOWN puts the ring below
    // the centre, and both offsets grow with playfieldScale.
    showZoneLabel(ZONE_ACROSS * static_cast<float>(LOGICAL_WIDTH) * playfieldScale,
                  -ZONE_DOWN * static_cast<float>(LOGICAL_HEIGHT) * playfieldScale, 0.0f, ZONE_RADIUS, true);
}

void WaveClassicWobble::local_createWave()
{
    WaveScript s;
    const float halfW = s.halfWidth(), halfH = s.halfHeight();
    // Only variant 1 adds bubbles and uses the other frame base; any other value builds the plain
    // wave.
    const bool bBubbles = variant == 1;

    // Anchor and chicken by turns, column 0 (the right) first, each column
    // from the bottom row up.
    auto* release = s.spawnEnemy<EnemyGroupTimedRelease>(
        [](EnemyGroupTimedRelease& g) { g.init(0.0, RELEASE_INTERVAL, RELEASE_INTERVAL); });
    for (int i = 0; i < COLUMNS; ++i)
        for (int j = 0; j < ROWS; ++j) {
            const float x = columnX(i), y = rowY(j);
            auto* anchor = s.make<AnchorEnemy>([](AnchorEnemy& a) { a.init(); });
            release->addMember(anchor);
            s.setRotationMode(*anchor, rotation::TILT_HALF);
            auto* entry = s.make<MoverBezier>([](MoverBezier& b) { b.setSpeed(ENTRY_RATE, true); });
            const float fromX = -ENTRY_OUTSIDE * halfW;
            // With a zero y, atan2 gives 0 when the slot lies right of the start, which makes the
            // first tangent (100, 0, 0), and π when it lies to the left.
            const float aim = std::atan2(0.0f, x - fromX);
            entry->addKnot({fromX, y, 0.0f}, {ENTRY_TANGENT * std::cos(aim), ENTRY_TANGENT * std::sin(aim), 0.0f});
            entry->addKnot({x, y, 0.0f}, {0.0f, halfH, 0.0f});
            entry->setInterpolation(easing::SINE_IN_OUT);
            s.queue(*anchor, *entry);

            // Never placed: its loop is centred on the anchor from the start.
            auto* chicken = s.make<Chicken>([](Chicken& e) { e.init(); });
            release->addMember(chicken);
            chicken->setLookMode(LOOK_AT_SHIP);
            // i + j runs from 0 to 9, so plain chickens use frames 24 to 33 and bubbled ones use 8
            // to 17; slots on one diagonal share a frame.
            chicken->setSkin(Chicken::SKIN_STRIPES, i + j + (bBubbles ? FRAME_BUBBLED : FRAME_PLAIN));
            s.setRotationMode(*chicken, rotation::TILT_HALF);
            auto* wobble = s.make<MoverLissajous>(
                [](MoverLissajous& l) { l.setup(WOBBLE_RADIUS, WOBBLE_RATE, 0.0f, 0.0f); });
            // The loop is centred on the moving anchor, so the chicken is carried along the
            // anchor's entry and then stays round its slot.
            wobble->setTarget(anchor);
            s.queue(*chicken, *wobble);

            if (bBubbles) {
                // The bottom slot of column 0 pops first, at 5.0 s, and the far corner pops at 5.9
                // s; slots with equal i + j pop together.
                const float firstPop = BUBBLE_FIRST_POP + BUBBLE_POP_STEP * static_cast<float>(i + j);
                auto* bubble = s.spawnInto<Bubble>(s.enemyLayer(), [&](Bubble& b) {
                    b.construct(chicken, nullptr, BUBBLE_RADIUS, firstPop, BUBBLE_WHOLE, BUBBLE_POPPED);
                });
                s.placeAt(*bubble, 0.0f, 0.0f, 0.0f, chicken);
            }
        }
}
