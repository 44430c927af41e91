#include "game/waves/classic/WaveClassicFlag.h"

#include "game/enemies/chicks/Chick.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/objects/FlightModes.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverWait.h"
#include "game/objects/MoverPoint.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"

DEFINE_WAVE_CLASS(WaveClassicFlag)
DEFINE_WAVE_MESSAGE(WaveClassicFlag, CreateWave, 0xd1f03b79u)

namespace {

constexpr int TEXT_FEATHERS_FLY = 1562; // "Let those feathers fly!"

constexpr int COLUMNS = 8;
constexpr int ROWS = 3;
constexpr float BLOCK_WIDTH = 500.0f;  // units between the outer columns
constexpr float TOP_ROW = 160.0f;      // units above the column anchor
constexpr float ROW_SPAN = 100.0f;     // units from the top row to the bottom one
constexpr float SWAY = 25.0f;          // units up and down from the block's centre
constexpr float LOOP_RATE = 0.0625f;   // laps a second: 16 s a lap
constexpr float ENTRY_RATE = 0.25f;    // the entry takes 4 s
constexpr double COLUMN_DELAY = 0.25;  // seconds between neighbouring columns
constexpr double HALF_SWING = 1.0;     // seconds
constexpr float SWING_BLEND_RATE = 1.0f; // per second
constexpr float ENTRY_HEIGHT = 1.15f;  // half play-field heights above the slot
constexpr float ENTRY_TANGENT = 300.0f;

float columnX(int i)
{
    return static_cast<float>(i) / static_cast<float>(COLUMNS - 1) * BLOCK_WIDTH - BLOCK_WIDTH / 2.0f;
}

float rowY(int j)
{
    return TOP_ROW - static_cast<float>(j) / static_cast<float>(ROWS - 1) * ROW_SPAN;
}

} // namespace

WaveClassicFlag::WaveClassicFlag()
{
    applyIndexedSettings(*this);
}

void WaveClassicFlag::local_createWave()
{
    WaveScript s;
    const float halfH = s.halfHeight();
    s.speech(TEXT_FEATHERS_FLY);

    // The block's centre: a closed loop between x = -100 and +100.
    auto* flag = s.spawnEnemy<AnchorEnemy>();
    s.setRotationMode(*flag, rotation::TILT_QUARTER);
    s.setLoop(*flag, loop::FOREVER);
    auto* loop = s.make<MoverBezier>([](MoverBezier& m) { m.setSpeed(LOOP_RATE, true); });
    loop->addKnot({100.0f, -10.0f, 0.0f}, {0.0f, 75.0f, 0.0f});
    loop->addKnot({-100.0f, -10.0f, 0.0f}, {0.0f, -75.0f, 0.0f});
    loop->closePath();
    s.queue(*flag, *loop);

    for (int i = 0; i < COLUMNS; ++i) {
        const float x = columnX(i);
        // Loop 3 drops the start point and the wait after the first run: the
        // two points then alternate for ever.
        auto* column = s.spawnEnemy<AnchorEnemy>();
        s.setRotationMode(*column, rotation::HEADING);
        s.setLoop(*column, loop::afterFirst(2));
        s.placeAt(*column, x, SWAY, 0.0f, flag);
        auto* wait = s.make<MoverWait>([&](MoverWait& m) { m.setWaitTime((i + 1) * COLUMN_DELAY); });
        s.queue(*column, *wait);
        for (float y : {-SWAY, SWAY}) {
            auto* swing = s.make<MoverPoint>([&](MoverPoint& m) { m.setPoint({x, y, 0.0f}, 0.0f); });
            swing->setBlendIn(blend::SINE_IN_OUT, SWING_BLEND_RATE);
            swing->setDuration(HALF_SWING);
            swing->setTarget(flag);
            s.queue(*column, *swing);
        }
        for (int j = 0; j < ROWS; ++j) {
            const float y = rowY(j);
            auto* chick = s.spawnEnemy<Chick>();
            s.setRotationMode(*chick, rotation::TILT_HALF);
            // Down from above the slot, past it, and back up into it.
            auto* entry = s.make<MoverBezier>([](MoverBezier& m) { m.setSpeed(ENTRY_RATE, true); });
            entry->addKnot({2.0f * x, y + ENTRY_HEIGHT * halfH, 0.0f}, {0.0f, -ENTRY_TANGENT, 0.0f});
            entry->addKnot({0.0f, y, 0.0f}, {x, ENTRY_TANGENT, 0.0f});
            entry->setInterpolation(easing::QUADRATIC_OUT);
            entry->setTarget(column);
            s.queue(*chick, *entry);
        }
    }
}
