/*
 * Only reads the dance record. Each leg is built with s.make, set up, then passed straight to
 * s.queue, so the dancer's queue holds the legs in the order they are made: the entry Bezier, then
 * point, wait, point, wait round the square.
 */
#include "game/waves/classic/SquareDance.h"

#include "game/objects/Enemy.h"
#include "game/objects/FlightModes.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverWait.h"
#include "game/waves/WaveScript.h"

#include <cmath>

namespace {

constexpr float ENTRY_TANGENT = 100.0f; // units
constexpr int CORNERS = 4;
constexpr float QUARTER_TURN = 1.5707964f; // radians
constexpr float FACING_UP = 1.5707964f;    // radians
constexpr float CORNER_BLEND_RATE = 2.0f; // per second: the blend takes the step's half second
constexpr double CORNER_STEP = 0.5;       // seconds
constexpr double CORNER_REST = 0.5;       // seconds

} // namespace

void queueSquareDance(WaveScript& s, Enemy& dancer, const SquareDance& dance)
{
    auto* entry = s.make<MoverBezier>([&](MoverBezier& m) { m.setSpeed(dance.entryRate, true); });
    // The two knots have vertical tangents of opposite sign, so the path leaves downward and
    // arrives moving upward whatever the horizontal distance.
    entry->addKnot(dance.from, {0.0f, -ENTRY_TANGENT, 0.0f});
    entry->addKnot({dance.slotX, dance.slotY, 0.0f}, {0.0f, ENTRY_TANGENT, 0.0f});
    entry->setDuration(dance.entrySeconds);
    s.queue(dancer, *entry);

    for (int k = 0; k < CORNERS; ++k) {
        // Corner k sits k quarter turns from firstCorner, with the direction set by turn. Starting
        // at 2.356 (upper left) with turn -1, k = 1 gives 0.785 (upper right), so the lap runs
        // clockwise.
        const float a = dance.firstCorner + static_cast<float>(k) * dance.turn * QUARTER_TURN;
        const Vector3 corner(dance.slotX + dance.radius * std::cos(a), dance.slotY + dance.radius * std::sin(a), 0.0f);
        auto* point = s.make<MoverPoint>([&](MoverPoint& m) { m.setPoint(corner, FACING_UP); });
        point->setBlendIn(blend::SINE_IN_OUT, CORNER_BLEND_RATE);
        point->setDuration(CORNER_STEP);
        s.queue(dancer, *point);
        auto* rest = s.make<MoverWait>([](MoverWait& m) { m.setWaitTime(CORNER_REST); });
        s.queue(dancer, *rest);
    }
}
