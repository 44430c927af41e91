#include "game/waves/classic/WaveClassicAttack.h"

#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chickens/ChickenShooter.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/objects/EnemyGroupCappedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverWait.h"
#include "game/waves/AnchorLap.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"

DEFINE_WAVE_CLASS(WaveClassicAttack)
DEFINE_WAVE_MESSAGE(WaveClassicAttack, CreateWave, 0x189d1937u)

namespace {

constexpr float BLOCK_WIDTH = 500.0f; // units between the outer columns
constexpr float TOP_ROW = 160.0f;     // units above the column anchor
constexpr float ROW_SPAN = 100.0f;    // units from the top row to the bottom one
constexpr double TURN_STEP = 3.0;     // seconds between first swoops
constexpr double HOLD = 1.0;          // seconds in place before a swoop
constexpr double DIVE = 2.0;          // seconds down, and again back up
constexpr double REST = 24.0;         // seconds in the block between swoops
constexpr float HOLD_BLEND_RATE = 1.0f; // per second
constexpr float DIVE_BLEND_RATE = 0.5f; // per second: a 2 s blend
constexpr float ENTRY_RATE = 0.25f;     // the entry takes 4 s
constexpr float ENTRY_HEIGHT = 1.15f; // half play-field heights above the row
constexpr float ENTRY_TANGENT = 300.0f;
constexpr int LOOK_AT_SHIP = 2;
constexpr int CHICKEN_FRAME = 4;
constexpr int SHOOTER_FRAME = 0;

// The block's centre: 8 s a lap between x = -100 and +100 round y = 0,
// tilting a quarter of its heading's cosine.
constexpr AnchorLap BLOCK_LAP{100.0f, 0.0f, 10.0f, 0.125f, rotation::TILT_QUARTER};

} // namespace

float WaveClassicAttack::columnX(int c)
{
    return static_cast<float>(c) / static_cast<float>(COLUMNS - 1) * BLOCK_WIDTH - BLOCK_WIDTH / 2.0f;
}

float WaveClassicAttack::rowY(int r)
{
    return TOP_ROW - static_cast<float>(r) / static_cast<float>(ROWS - 1) * ROW_SPAN;
}

WaveClassicAttack::WaveClassicAttack()
{
    applyIndexedSettings(*this);
}

void WaveClassicAttack::local_createWave()
{
    WaveScript s;
    const float halfH = s.halfHeight();
    AnchorEnemy* block = spawnLappingAnchor(s, BLOCK_LAP);

    for (int c = 0; c < COLUMNS; ++c) {
        const float x = columnX(c);
        // Loop 3 drops the start point and the first wait after their run:
        // hold, dive, climb and rest then repeat for ever, 29 s a cycle.
        auto* column = s.spawnEnemy<AnchorEnemy>();
        s.setRotationMode(*column, rotation::HEADING);
        s.setLoop(*column, loop::afterFirst(2));
        s.placeAt(*column, x, 0.0f, 0.0f, block);

        auto* firstWait = s.make<MoverWait>([&](MoverWait& m) { m.setWaitTime((TURN[c] + 1) * TURN_STEP); });
        firstWait->setTarget(block);
        s.queue(*column, *firstWait);
        auto* hold = s.make<MoverPoint>([&](MoverPoint& m) { m.setPoint({x, 0.0f, 0.0f}, 0.0f); });
        hold->setBlendIn(blend::SINE_IN_OUT, HOLD_BLEND_RATE);
        hold->setDuration(HOLD);
        hold->setTarget(block);
        s.queue(*column, *hold);
        // The bottom edge, in world coordinates.
        auto* dive = s.make<MoverPoint>([&](MoverPoint& m) { m.setPoint({x, -halfH, 0.0f}, 0.0f); });
        dive->setBlendIn(blend::SINE_IN_OUT, DIVE_BLEND_RATE);
        dive->setDuration(DIVE);
        s.queue(*column, *dive);
        auto* climb = s.make<MoverPoint>([&](MoverPoint& m) { m.setPoint({x, 0.0f, 0.0f}, 0.0f); });
        climb->setBlendIn(blend::SINE_IN_OUT, DIVE_BLEND_RATE);
        climb->setDuration(DIVE);
        climb->setTarget(block);
        s.queue(*column, *climb);
        auto* rest = s.make<MoverWait>([](MoverWait& m) { m.setWaitTime(REST); });
        rest->setTarget(block);
        s.queue(*column, *rest);

        for (int r = 0; r < ROWS; ++r) {
            const float y = rowY(r);
            // One of the slot's three out at a time, in the order added.
            auto* slot = s.spawnInto<EnemyGroupCappedRelease>(s.enemyLayer(),
                                                              [](EnemyGroupCappedRelease& g) { g.init(1); });
            for (int m = 0; m < 3; ++m) {
                Enemy* enemy = nullptr;
                if (m == 0) {
                    enemy = s.make<Chick>([](Chick& e) { e.init(); });
                } else {
                    Chicken* chicken = m == 1 ? s.make<Chicken>([](Chicken& e) { e.init(); })
                                              : s.make<ChickenShooter>([](ChickenShooter& e) { e.init(); });
                    if (m == 1)
                        chicken->setSkin(Chicken::SKIN_STRIPES, CHICKEN_FRAME);
                    else
                        chicken->setSkin(Chicken::SKIN_METAL, SHOOTER_FRAME);
                    chicken->setLookMode(LOOK_AT_SHIP);
                    enemy = chicken;
                }
                s.setRotationMode(*enemy, rotation::TILT_HALF);
                slot->addMember(enemy);
                // Down from above, easing out into the slot, in the column's
                // frame wherever the column is when the enemy comes out.
                auto* entry = s.make<MoverBezier>([](MoverBezier& b) { b.setSpeed(ENTRY_RATE, true); });
                entry->addKnot({2.0f * x, y + ENTRY_HEIGHT * halfH, 0.0f}, {0.0f, -ENTRY_TANGENT, 0.0f});
                entry->addKnot({0.0f, y, 0.0f}, {x, ENTRY_TANGENT, 0.0f});
                entry->setInterpolation(easing::QUADRATIC_OUT);
                entry->setTarget(column);
                s.queue(*enemy, *entry);
            }
        }
    }
}
