#include "game/waves/classic/WaveClassic2x2A.h"

#include "game/enemies/chickens/Chicken.h"
#include "game/objects/FlightModes.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/classic/SquareDance.h"

DEFINE_WAVE_CLASS(WaveClassic2x2A)
DEFINE_WAVE_MESSAGE(WaveClassic2x2A, CreateWave, 0x00cbc0dcu)

namespace {

constexpr int COLUMNS = 8;
constexpr int ROWS = 4;
constexpr float BLOCK_WIDTH = 500.0f; // units between the outer columns
constexpr float TOP_ROW = 220.0f;     // units
constexpr float ROW_SPAN = 200.0f;    // units from the top row to the bottom one
constexpr float ENTRY_SIDE = 1.1f;    // half play-field widths from the centre
constexpr float ENTRY_RATE = 0.5f;    // the whole path would take 2 s...
constexpr double ENTRY_SECONDS = 1.5; // ...but it is cut at three quarters
constexpr float RADIUS = 25.0f;       // units
constexpr float UPPER_LEFT = 2.3561945f; // radians
constexpr int LOOK_AT_SHIP = 2;
constexpr int EVEN_SKIN = 8;
constexpr int ODD_SKIN = 16;

float columnX(int c)
{
    return static_cast<float>(c) / static_cast<float>(COLUMNS - 1) * BLOCK_WIDTH - BLOCK_WIDTH / 2.0f;
}

float rowY(int r)
{
    return TOP_ROW - static_cast<float>(r) / static_cast<float>(ROWS - 1) * ROW_SPAN;
}

} // namespace

WaveClassic2x2A::WaveClassic2x2A()
{
    applyIndexedSettings(*this);
}

void WaveClassic2x2A::local_createWave()
{
    WaveScript s;
    const float halfW = s.halfWidth();
    for (int c = 0; c < COLUMNS; ++c)
        for (int r = 0; r < ROWS; ++r) {
            // Even squares come from the left and turn clockwise.
            const bool bEven = (c + r) % 2 == 0;
            const float side = bEven ? -1.0f : 1.0f;
            auto* chicken = s.make<Chicken>([](Chicken& e) { e.init(); });
            chicken->setSkin(0, (bEven ? EVEN_SKIN : ODD_SKIN) + c);
            chicken->setLookMode(LOOK_AT_SHIP);
            s.setRotationMode(*chicken, rotation::TILT_HALF);
            s.setLoop(*chicken, loop::afterFirst(1));
            SquareDance dance;
            dance.from = {side * ENTRY_SIDE * halfW, 0.0f, 0.0f};
            dance.entryRate = ENTRY_RATE;
            dance.entrySeconds = ENTRY_SECONDS;
            dance.slotX = columnX(c);
            dance.slotY = rowY(r);
            dance.radius = RADIUS;
            dance.firstCorner = UPPER_LEFT;
            dance.turn = side;
            queueSquareDance(s, *chicken, dance);
            s.enemyLayer()->netAddChild(chicken);
        }
}
