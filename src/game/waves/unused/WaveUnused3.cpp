#include "game/waves/unused/WaveUnused3.h"

#include "game/enemies/chicks/Chick.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverLissajous.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"

DEFINE_WAVE_CLASS(WaveUnused3)
DEFINE_WAVE_MESSAGE(WaveUnused3, CreateWave, 0x2c436f55u)

namespace {

constexpr int COLUMNS = 12;
constexpr int CHICKS = 8; // per column
constexpr double RELEASE_INTERVAL = 0.1; // seconds
constexpr float FLIGHT_RATE = 0.35f;     // progress a second: about 2.86 s
// In half play-field sizes: the flight's start above the top edge and its
// first tangent, the columns' height and their spread, the last tangent.
constexpr float START_HEIGHT = 1.15f, START_TANGENT = -0.5f;
constexpr float COLUMN_HEIGHT = 0.25f;
constexpr float OUTERMOST = 0.8f;     // half widths from the centre
constexpr float PLACE_SPAN = 1.6f;    // half widths covered by the twelve places
constexpr float ARRIVAL_TANGENT = -0.5f; // half widths, towards the column's own side
constexpr int PLACE_STEPS = 11;
// The chicks' zigzag inside a column (units, and half heights).
constexpr float ZIG = 20.0f;
constexpr float CHICK_BOTTOM = -0.5f;
constexpr float LOOP_RADIUS = 10.0f; // units
constexpr float LOOP_RATE = 0.25f;   // loops a second
constexpr float NO_SHRINK = 0.0f;

} // namespace

void WaveUnused3::local_createWave()
{
    WaveScript s;
    const float halfW = s.halfWidth(), halfH = s.halfHeight();
    auto* curtain = s.spawnInto<EnemyGroupTimedRelease>(s.enemyLayer(), [](EnemyGroupTimedRelease& g) {
        g.init(0.0, RELEASE_INTERVAL, RELEASE_INTERVAL);
    });
    for (int g = 0; g < COLUMNS; ++g) {
        // Pairs from the outside in: even columns on the left, odd on the right.
        const float side = g % 2 == 0 ? 1.0f : -1.0f;
        const int place = g / 2;
        const float placeX = side * (-OUTERMOST * halfW + static_cast<float>(place) / PLACE_STEPS * PLACE_SPAN * halfW);

        auto* column = s.make<EnemyGroup>([](EnemyGroup& e) { e.init(); });
        curtain->addMember(column);
        auto* flight = s.make<MoverBezier>([](MoverBezier& m) { m.setSpeed(FLIGHT_RATE, true); });
        flight->addKnot({0.0f, START_HEIGHT * halfH, 0.0f}, {0.0f, START_TANGENT * halfH, 0.0f});
        flight->addKnot({placeX, COLUMN_HEIGHT * halfH, 0.0f}, {ARRIVAL_TANGENT * side * halfW, 0.0f, 0.0f});
        flight->setInterpolation(easing::SINE_IN_OUT);
        s.queue(*column, *flight);

        for (int k = 0; k < CHICKS; ++k) {
            auto* chick = s.make<Chick>([](Chick& e) { e.init(); });
            column->addMember(chick);
            s.setRotationMode(*chick, rotation::TILT_HALF);
            const float x = k % 2 == 0 ? 0.0f : ZIG;
            const float y = CHICK_BOTTOM * halfH + static_cast<float>(k) / static_cast<float>(CHICKS - 1) * halfH;
            s.placeAt(*chick, x, y, 0.0f);
            auto* loop = s.make<MoverLissajous>([](MoverLissajous& m) { m.setup(LOOP_RADIUS, LOOP_RATE, NO_SHRINK, 0.0f); });
            loop->setTarget(column);
            s.queue(*chick, *loop);
        }
    }
}
