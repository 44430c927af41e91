/*
 * Fills each of the 32 slots with four dancers of one kind, built by the same loop and differing
 * only in first corner. A slot's parity sets a single side value, and that value picks the kind,
 * the sense of turn and the radius together. Each dancer is queued first and then added directly
 * to the enemy layer.
 */
#include "game/waves/classic/WaveClassic2x2C.h"

#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/objects/FlightModes.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/WaveStarts.h"
#include "game/waves/classic/SquareDance.h"

DEFINE_WAVE_CLASS(WaveClassic2x2C)
DEFINE_WAVE_MESSAGE(WaveClassic2x2C, Start, 0xd3b79865u)
DEFINE_WAVE_MESSAGE(WaveClassic2x2C, CreateWave, 0x62b27b9eu)

namespace {

constexpr int COLUMNS = 8;
constexpr int ROWS = 4;
constexpr int DANCERS = 4;            // one per corner
constexpr float BLOCK_WIDTH = 1.6f;   // half play-field widths between the outer columns
constexpr float TOP_ROW = 0.7f;       // half play-field heights
constexpr float BOTTOM_ROW = -0.3f;   // half play-field heights
constexpr float ENTRY_HEIGHT = 1.15f; // half play-field heights
constexpr float ENTRY_RATE = 0.5f;    // the whole path would take 2 s...
constexpr double ENTRY_SECONDS = 1.5; // ...but it is cut at three quarters
constexpr float MEAN_RADIUS = 50.0f;  // units: 65 on even squares, 35 on odd ones
constexpr float RADIUS_SPREAD = 15.0f;
constexpr float UPPER_LEFT = 2.3561945f;   // radians
constexpr float QUARTER_TURN = 1.5707964f; // radians between neighbouring dancers
constexpr int LOOK_AT_SHIP = 2;
constexpr int SKINS_PER_COLUMN = 8;

} // namespace

WaveClassic2x2C::WaveClassic2x2C()
{
    applyIndexedSettings(*this);
}

void WaveClassic2x2C::start()
{
    runIndexedStart(*this);
}

void WaveClassic2x2C::local_createWave()
{
    WaveScript s;
    const float halfW = s.halfWidth(), halfH = s.halfHeight();
    for (int c = 0; c < COLUMNS; ++c) {
        const float x = -BLOCK_WIDTH / 2.0f * halfW + static_cast<float>(c) / static_cast<float>(COLUMNS - 1) * BLOCK_WIDTH * halfW;
        for (int r = 0; r < ROWS; ++r) {
            // Rows step evenly from 0.7 down to -0.3 half heights: r = 0 to 3 give 0.7, about
            // 0.367, about 0.033 and -0.3 halfH.
            const float y = TOP_ROW * halfH + static_cast<float>(r) / static_cast<float>(ROWS - 1) * (BOTTOM_ROW * halfH - TOP_ROW * halfH);
            // Even squares: chickens turning clockwise on the large square.
            const bool bEven = (c + r) % 2 == 0;
            const float side = bEven ? -1.0f : 1.0f;
            for (int m = 0; m < DANCERS; ++m) {
                Enemy* dancer = nullptr;
                if (bEven) {
                    auto* chicken = s.make<Chicken>([](Chicken& e) { e.init(); });
                    // Skin is 8c + r. Since r never exceeds 3, each chicken slot gets its own
                    // value between 0 and 59, and all four chickens in a slot share it.
                    chicken->setSkin(0, SKINS_PER_COLUMN * c + r);
                    chicken->setLookMode(LOOK_AT_SHIP);
                    dancer = chicken;
                } else {
                    // Chicks get neither a skin nor a look mode. The rotation mode and loop set
                    // below reach both kinds through Enemy*.
                    dancer = s.make<Chick>([](Chick& e) { e.init(); });
                }
                s.setRotationMode(*dancer, rotation::TILT_HALF);
                s.setLoop(*dancer, loop::afterFirst(1));
                SquareDance dance;
                dance.from = {2.0f * x, ENTRY_HEIGHT * halfH, 0.0f};
                dance.entryRate = ENTRY_RATE;
                dance.entrySeconds = ENTRY_SECONDS;
                dance.slotX = x;
                dance.slotY = y;
                dance.radius = MEAN_RADIUS - RADIUS_SPREAD * side;
                // The four first corners are 3π/4, 5π/4, 7π/4 and 9π/4: upper left, lower left,
                // lower right and upper right. All four dancers step the same quarter turn at the
                // same moments, so every corner of the square stays occupied.
                dance.firstCorner = UPPER_LEFT + static_cast<float>(m) * QUARTER_TURN;
                dance.turn = side;
                queueSquareDance(s, *dancer, dance);
                s.enemyLayer()->netAddChild(dancer);
            }
        }
    }
}
