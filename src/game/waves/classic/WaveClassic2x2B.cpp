/*
 * Builds the block slot by slot, with two dancers per slot whose SquareDance set-ups differ only
 * in first corner. The shell and the chicken are each added to the enemy layer as they are made.
 * The chick instead gets its own rotation, loop and random-flight leg, and is handed to the shell
 * through setContent.
 */
#include "game/waves/classic/WaveClassic2x2B.h"

#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/shells/EggShellVariant.h"
#include "game/objects/FlightModes.h"
#include "game/objects/movers/MoverRandomBezier.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/classic/SquareDance.h"

DEFINE_WAVE_CLASS(WaveClassic2x2B)
DEFINE_WAVE_MESSAGE(WaveClassic2x2B, CreateWave, 0x31bf1e3du)

namespace {

constexpr int COLUMNS = 8;
constexpr int ROWS = 3;
constexpr float BLOCK_WIDTH = 1.6f; // half play-field widths between the outer columns
constexpr float TOP_ROW = 0.7f;     // half play-field heights
constexpr float ENTRY_HEIGHT = 1.15f; // half play-field heights
constexpr float ENTRY_RATE = 1.0f;    // the whole path would take 1 s...
constexpr double ENTRY_SECONDS = 0.5; // ...but it is cut halfway
constexpr float RADIUS = 25.0f;       // units
constexpr float UPPER_LEFT = 2.3561945f; // radians
constexpr float OPPOSITE = 3.1415927f;   // radians: the chicken's corner from the shell's
constexpr int LOOK_AT_SHIP = 2;
constexpr int CHICKEN_SKIN = 20;
constexpr float SHELL_SCALE = 0.5f;
constexpr int NO_COIN = 0;
// The freed chick's flights: 100 units a second to points drawn in this
// rectangle (fractions of the half play field), tangents 200 units long.
constexpr float FLIGHT_SPEED = 100.0f;
constexpr float FLIGHT_LEFT = -0.8f, FLIGHT_TOP = 0.8f, FLIGHT_RIGHT = 0.8f, FLIGHT_BOTTOM = -0.5f;
constexpr float FLIGHT_TANGENT = 200.0f;

} // namespace

WaveClassic2x2B::WaveClassic2x2B()
{
    applyIndexedSettings(*this);
}

void WaveClassic2x2B::local_createWave()
{
    WaveScript s;
    const float halfW = s.halfWidth(), halfH = s.halfHeight();
    for (int c = 0; c < COLUMNS; ++c) {
        // Columns are spaced evenly over 1.6 half widths: column 0 at -0.8 halfW, a step of 1.6 /
        // 7 ≈ 0.229 halfW, and column 7 at +0.8 halfW.
        const float x = -BLOCK_WIDTH / 2.0f * halfW + static_cast<float>(c) / static_cast<float>(COLUMNS - 1) * BLOCK_WIDTH * halfW;
        for (int r = 0; r < ROWS; ++r) {
            // Rows fall from 0.7 half heights to the centre line: r = 0, 1, 2 give 0.7, 0.35 and 0
            // halfH.
            const float y = TOP_ROW * halfH * (1.0f - static_cast<float>(r) / static_cast<float>(ROWS - 1));
            // Even squares turn clockwise.
            const float side = (c + r) % 2 == 0 ? -1.0f : 1.0f;
            // m = 0 builds the shell and m = 1 the chicken. Both get the same slot, radius and
            // turn.
            for (int m = 0; m < 2; ++m) {
                Enemy* dancer = nullptr;
                if (m == 0) {
                    // The shell, and its chick sealed inside (in no container).
                    auto* shell = s.make<EggShellVariant>([](EggShellVariant& e) { e.construct(SHELL_SCALE, NO_COIN); });
                    auto* chick = s.make<Chick>([](Chick& e) { e.init(); });
                    // The chick is only made and queued here; it is not added to any layer or
                    // group.
                    shell->setContent(chick);
                    s.setRotationMode(*chick, rotation::TILT_HALF);
                    s.setLoop(*chick, loop::afterFirst(1));
                    auto* flight = s.make<MoverRandomBezier>([](MoverRandomBezier& f) {
                        f.setup(FLIGHT_SPEED, false, FLIGHT_LEFT, FLIGHT_TOP, FLIGHT_RIGHT, FLIGHT_BOTTOM, FLIGHT_TANGENT);
                    });
                    s.queue(*chick, *flight);
                    s.setLoop(*shell, loop::afterFirst(1));
                    s.enemyLayer()->netAddChild(shell);
                    dancer = shell;
                } else {
                    auto* chicken = s.make<Chicken>([](Chicken& e) { e.init(); });
                    // Skin is 20 + c + r, so it ranges from 20 to 29. Slots on one anti-diagonal
                    // share a skin: (0, 2), (1, 1) and (2, 0) all get 22.
                    chicken->setSkin(0, CHICKEN_SKIN + c + r);
                    chicken->setLookMode(LOOK_AT_SHIP);
                    s.setRotationMode(*chicken, rotation::TILT_HALF);
                    s.setLoop(*chicken, loop::afterFirst(1));
                    s.enemyLayer()->netAddChild(chicken);
                    dancer = chicken;
                }
                SquareDance dance;
                // The entry starts at twice the slot's x, above the top edge. A slot at 0.8 halfW
                // enters from 1.6 halfW, so outer columns swing in from beyond the sides.
                dance.from = {2.0f * x, ENTRY_HEIGHT * halfH, 0.0f};
                dance.entryRate = ENTRY_RATE;
                dance.entrySeconds = ENTRY_SECONDS;
                dance.slotX = x;
                dance.slotY = y;
                dance.radius = RADIUS;
                // Adding π puts the chicken on the corner opposite the shell: 3π/4 (upper left)
                // becomes 7π/4 (lower right). With the same turn, both advance a quarter turn per
                // corner step and stay opposite.
                dance.firstCorner = UPPER_LEFT + static_cast<float>(m) * OPPOSITE;
                dance.turn = side;
                queueSquareDance(s, *dancer, dance);
            }
        }
    }
}
