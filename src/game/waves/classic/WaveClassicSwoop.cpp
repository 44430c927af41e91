#include "game/waves/classic/WaveClassicSwoop.h"

#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chicks/Chick.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/EnemyGroupCappedRelease.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/waves/AnchorLap.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"

DEFINE_WAVE_CLASS(WaveClassicSwoop)
DEFINE_WAVE_MESSAGE(WaveClassicSwoop, CreateWave, 0x620b12d7u)

namespace {

constexpr float FACING_UP = 1.5707964f;
constexpr float BLOCK_WIDTH = 500.0f;   // units between the outer columns
constexpr float TOP_SLOT = 200.0f;      // units above the anchor
constexpr float SLOT_SPAN = 230.0f;     // units: slots step a quarter of it
constexpr double RELEASE_INTERVAL = 0.5; // seconds
constexpr float SWOOP_RATE = 0.2f;      // the whole path would take 5 s...
constexpr double SWOOP_SECONDS = 3.0;   // ...but the leg ends at three fifths
constexpr float TOP = 1.15f;            // half play-field heights: the first knot
constexpr float DIVE = 100.0f, INTO_SLOT = 50.0f; // tangents
constexpr float OUTWARDS = 400.0f;      // the second tangent's span over the columns
constexpr float SLOT_BLEND_RATE = 0.5f; // per second: a 2 s crossfade
constexpr int LOOK_AT_SHIP = 2;
constexpr int FIRST_FRAME = 28, FRAME_STEP = 2;

// The block's centre: 8 s a lap between x = -100 and +100 round y = 0,
// tilting a sixteenth of its heading's cosine.
constexpr AnchorLap BLOCK_LAP{100.0f, 0.0f, -20.0f, 0.125f, rotation::TILT_SIXTEENTH};

} // namespace

float WaveClassicSwoop::columnX(int i)
{
    return static_cast<float>(i) / static_cast<float>(COLUMNS - 1) * BLOCK_WIDTH - BLOCK_WIDTH / 2.0f;
}

float WaveClassicSwoop::slotY(int m)
{
    return TOP_SLOT - static_cast<float>(m) / static_cast<float>(SLOTS) * SLOT_SPAN;
}

WaveClassicSwoop::WaveClassicSwoop()
{
    applyIndexedSettings(*this);
}

void WaveClassicSwoop::local_createWave()
{
    WaveScript s;
    const float W = 2.0f * s.halfWidth(), H = 2.0f * s.halfHeight();
    AnchorEnemy* block = spawnLappingAnchor(s, BLOCK_LAP);

    for (int i = 0; i < COLUMNS; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(COLUMNS - 1);
        const float x = columnX(i);
        // One wave group of the column flies at a time: the chicks', then,
        // once it has died, the chickens'.
        auto* column = s.spawnInto<EnemyGroupCappedRelease>(s.enemyLayer(),
                                                            [](EnemyGroupCappedRelease& g) { g.init(1); });
        for (int k = 0; k < 2; ++k) {
            auto* wave = s.make<EnemyGroup>([](EnemyGroup& g) { g.init(); });
            column->addMember(wave);
            auto* release = s.make<EnemyGroupTimedRelease>(
                [](EnemyGroupTimedRelease& g) { g.init(0.0, RELEASE_INTERVAL, RELEASE_INTERVAL); });
            wave->addMember(release);
            for (int m = 0; m < SLOTS; ++m) {
                const float y = slotY(m);
                Enemy* bird = nullptr;
                if (k == 0) {
                    bird = s.make<Chick>([](Chick& e) { e.init(); });
                } else {
                    auto* chicken = s.make<Chicken>([](Chicken& e) { e.init(); });
                    chicken->setSkin(Chicken::SKIN_STRIPES, FIRST_FRAME + FRAME_STEP * m);
                    chicken->setLookMode(LOOK_AT_SHIP);
                    bird = chicken;
                }
                release->addMember(bird);

                // In world coordinates: down from above the top edge, out
                // below the middle, up towards the slot's offset.
                auto* swoop = s.make<MoverBezier>([](MoverBezier& b) { b.setSpeed(SWOOP_RATE, true); });
                swoop->addKnot({W * (t / 4.0f - 0.125f), TOP * H / 2.0f, 0.0f}, {0.0f, -DIVE, 0.0f});
                swoop->addKnot({W * (t / 2.0f - 0.25f), -H / 4.0f, 0.0f}, {OUTWARDS * t - OUTWARDS / 2.0f, 0.0f, 0.0f});
                swoop->addKnot({x, y, 0.0f}, {0.0f, INTO_SLOT, 0.0f});
                swoop->setDuration(SWOOP_SECONDS);
                s.queue(*bird, *swoop);
                // The cut swoop runs on as the held leg while the bird
                // crossfades into its slot on the anchor.
                auto* slot = s.make<MoverPoint>([&](MoverPoint& p) { p.setPoint({x, y, 0.0f}, FACING_UP); });
                slot->setBlendIn(blend::SINE_IN_OUT, SLOT_BLEND_RATE);
                slot->setTarget(block);
                s.queue(*bird, *slot);
            }
        }
    }
}
