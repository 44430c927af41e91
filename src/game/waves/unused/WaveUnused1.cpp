#include "game/waves/unused/WaveUnused1.h"

#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/objects/FlightModes.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"

DEFINE_WAVE_CLASS(WaveUnused1)
DEFINE_WAVE_MESSAGE(WaveUnused1, Start, 0x109119c5u)
DEFINE_WAVE_MESSAGE(WaveUnused1, CreateWave, 0x353c78feu)

namespace {

constexpr int COLUMNS = 8;
constexpr int ROWS = 4;
constexpr float BLOCK_WIDTH = 500.0f; // units between the outer columns
constexpr float TOP_ROW = 220.0f;     // units above the block's centre
constexpr float ROW_SPAN = 200.0f;    // units from the top row to the bottom one
constexpr float SWING = 100.0f;       // units either side of the centre
constexpr float SWING_TANGENT = 100.0f;
constexpr float SWING_RATE = 0.125f;  // laps a second: 8 s a lap
constexpr float ENTRY_RATE = 0.25f;   // the swoop takes 4 s
constexpr float ENTRY_SPREAD = 2.0f;  // the swoop starts this many column offsets out
constexpr float ENTRY_HEIGHT = 1.15f; // half play-field heights above the slot
constexpr float ENTRY_TANGENT = 300.0f;
constexpr int SKIN_KIND = 0;
constexpr int LOOK_AT_SHIP = 2;

} // namespace

void WaveUnused1::start()
{
    Wave::start();
    playfieldScale = 1.0f;
}

void WaveUnused1::local_createWave()
{
    WaveScript s;
    const float halfH = s.halfHeight();

    auto* main = s.spawnEnemy<AnchorEnemy>();
    s.setRotationMode(*main, rotation::TILT_SIXTEENTH);
    s.setLoop(*main, loop::FOREVER);
    auto* swing = s.make<MoverBezier>([](MoverBezier& m) { m.setSpeed(SWING_RATE, true); });
    swing->addKnot({SWING, 0.0f, 0.0f}, {0.0f, -SWING_TANGENT, 0.0f});
    swing->addKnot({-SWING, 0.0f, 0.0f}, {0.0f, -SWING_TANGENT, 0.0f});
    swing->closePath();
    s.queue(*main, *swing);

    for (int i = 0; i < COLUMNS; ++i) {
        const float x = BLOCK_WIDTH * static_cast<float>(i) / static_cast<float>(COLUMNS - 1) - BLOCK_WIDTH / 2.0f;
        auto* column = s.spawnEnemy<AnchorEnemy>();
        s.setRotationMode(*column, rotation::HEADING);
        s.placeAt(*column, x, 0.0f, 0.0f, main);
        for (int j = 0; j < ROWS; ++j) {
            const float y = TOP_ROW - ROW_SPAN * static_cast<float>(j) / static_cast<float>(ROWS - 1);
            auto* chicken = s.spawnEnemy<Chicken>();
            chicken->setSkin(SKIN_KIND, j + ROWS * 2 * i);
            chicken->setLookMode(LOOK_AT_SHIP);
            s.setRotationMode(*chicken, rotation::TILT_HALF);
            auto* swoop = s.make<MoverBezier>([](MoverBezier& m) { m.setSpeed(ENTRY_RATE, true); });
            // Relative to the column anchor.
            swoop->addKnot({ENTRY_SPREAD * x, ENTRY_HEIGHT * halfH + y, 0.0f}, {0.0f, -ENTRY_TANGENT, 0.0f});
            swoop->addKnot({0.0f, y, 0.0f}, {0.0f, ENTRY_TANGENT, 0.0f});
            swoop->setTarget(column);
            s.queue(*chicken, *swoop);
        }
    }
}
