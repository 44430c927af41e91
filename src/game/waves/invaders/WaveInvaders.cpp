#include "game/waves/invaders/WaveInvaders.h"

#include "game/enemies/invaders/Invader.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/FlightModes.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverOnPath.h"
#include "game/objects/movers/MoverWait.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"

DEFINE_WAVE_CLASS(WaveInvaders)
DEFINE_WAVE_MESSAGE(WaveInvaders, CreateWave, 0x1d6f91d9u)

namespace {

constexpr int LINEAR_STYLE = 1;
constexpr float MARCH_RATE = 0.008f;   // of the path a second: 125 s in all
// The march leg lasts exactly as long as the path's progress takes to reach
// 1 at the single-precision rate.
constexpr double MARCH_SECONDS = 1.0 / static_cast<double>(MARCH_RATE);
constexpr int PASSES = 4;              // each: a row right, down, a row left, down
constexpr float HALF_ROW = 100.0f;     // the path's rows run from -100 to 100
constexpr float ROW_STEP = 50.0f;      // units down between path rows
constexpr float TOP_ROW = 0.8f;        // of the half height
constexpr float COLUMN_STEP = 100.0f;  // invader columns, centred on the block
constexpr float FIRST_COLUMN = -250.0f;
constexpr float ROW_SPACING = 60.0f;   // invader rows, downward
constexpr float OFF_FIELD = 1.15f;     // half heights: just beyond top and bottom
constexpr float BLEND_RATE = 1.0f;     // blends a second
constexpr double DROP_SECONDS = 1.0;
constexpr double JUMP_SECONDS = 0.1;   // from below the field to above it

} // namespace

WaveInvaders::WaveInvaders()
{
    applyIndexedSettings(*this);
}

void WaveInvaders::local_createWave()
{
    WaveScript s;
    const float h = 2.0f * s.halfHeight(); // the field's height
    const float y0 = TOP_ROW * h / 2.0f;

    auto* march = s.spawnInto<PathObject>(s.pathLayer(),
                                          [](PathObject& p) { p.setMotion(LINEAR_STYLE, MARCH_RATE, 0.0f); });
    const Vector3 still(0.0f, 0.0f, 0.0f);
    for (int p = 0; p < PASSES; ++p) {
        const float y = y0 - 2.0f * ROW_STEP * static_cast<float>(p);
        march->addKnot({-HALF_ROW, y, 0.0f}, still);
        march->addKnot({HALF_ROW, y, 0.0f}, still);
        march->addKnot({HALF_ROW, y - ROW_STEP, 0.0f}, still);
        march->addKnot({-HALF_ROW, y - ROW_STEP, 0.0f}, still);
    }

    auto* block = s.spawnEnemy<EnemyGroup>();
    s.setRotationMode(*block, rotation::LEVEL);
    s.placeAt(*block, -HALF_ROW, h, 0.0f);
    auto* ride = s.make<MoverOnPath>([&](MoverOnPath& m) { m.setup(march, 0.0f); });
    ride->setBlendIn(blend::LINEAR, BLEND_RATE);
    ride->setDuration(MARCH_SECONDS);
    s.queue(*block, *ride);
    auto* drop = s.make<MoverPoint>(
        [&](MoverPoint& m) { m.setPoint({-HALF_ROW, -OFF_FIELD * h / 2.0f, 0.0f}, 0.0f); });
    drop->setBlendIn(blend::LINEAR, BLEND_RATE);
    drop->setDuration(DROP_SECONDS);
    s.queue(*block, *drop);
    s.queueRemoval(*block);

    const bool bDives = variant > 0;
    const double t = diveSeconds(variant);
    const auto blendRate = static_cast<float>(1.0 / t);
    for (int r = 0; r < COLUMNS; ++r)
        for (int k = 0; k < ROWS; ++k) {
            const float x = FIRST_COLUMN + COLUMN_STEP * static_cast<float>(r);
            const float y = -ROW_SPACING * static_cast<float>(k);
            const int type = bDives ? 4 - k : 0;
            auto* invader = s.make<Invader>([type](Invader& i) { i.construct(type); });
            block->addMember(invader);
            s.placeAt(*invader, x, y, 0.0f, block);
            if (!bDives)
                continue;
            s.setLoop(*invader, loop::afterFirst(1));
            // A row leaves one column a second after the other, the rows
            // six seconds apart.
            auto* wait = s.make<MoverWait>([&](MoverWait& m) { m.setWaitTime(r + 3 + 6 * k); });
            wait->setTarget(block);
            s.queue(*invader, *wait);
            // The dive falls to the column's x as if the block stood at 0.
            auto* dive = s.make<MoverPoint>(
                [&](MoverPoint& m) { m.setPoint({x, -OFF_FIELD * h / 2.0f, 0.0f}, 0.0f); });
            dive->setBlendIn(blend::LINEAR, blendRate);
            dive->setDuration(t);
            s.queue(*invader, *dive);
            auto* jump = s.make<MoverPoint>(
                [&](MoverPoint& m) { m.setPoint({x, OFF_FIELD * h / 2.0f, 0.0f}, 0.0f); });
            jump->setDuration(JUMP_SECONDS);
            s.queue(*invader, *jump);
            auto* home = s.make<MoverPoint>([&](MoverPoint& m) { m.setPoint({x, y, 0.0f}, 0.0f); });
            home->setBlendIn(blend::LINEAR, blendRate);
            home->setTarget(block);
            home->setDuration(t);
            s.queue(*invader, *home);
        }
}
