#include "game/waves/classic/WaveClassicComb.h"

#include "game/enemies/chicks/Chick.h"
#include "game/enemies/ufos/UfoGunner.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverOnPath.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"

DEFINE_WAVE_CLASS(WaveClassicComb)
DEFINE_WAVE_MESSAGE(WaveClassicComb, CreateWave, 0x5d8e3e40u)

namespace {

constexpr int STYLE_MIXED = 2;      // the polygon through the knots with the curve's headings
constexpr float LAP_RATE = 0.01f;   // laps a second: 100 s a lap
constexpr float SPAN = 600.0f;      // units from the left end to the right one
constexpr float ARCH_Y = 210.0f;    // units
constexpr float ARCH_TANGENT = 100.0f;
constexpr float TOOTH_BOTTOM = -10.0f; // units
constexpr int TEETH = 6;
// Six teeth and five gaps, all as wide: eleven widths over the span.
constexpr float TOOTH_WIDTH = SPAN / 11.0f;
constexpr float GAP_TOP = ARCH_Y - SPAN / 11.0f;
constexpr float CORNER = 30.0f; // tangent components at the teeth's corners
constexpr double RELEASE_INTERVAL = 0.1; // seconds
constexpr float ENTRY_HEIGHT = 1.15f;    // half play-field heights
constexpr float BLEND_RATE = 0.5f; // per second: a 2 s blend

} // namespace

WaveClassicComb::WaveClassicComb()
{
    applyIndexedSettings(*this);
}

void WaveClassicComb::local_createWave()
{
    WaveScript s;
    const float halfH = s.halfHeight();

    auto* comb = s.spawnInto<PathObject>(s.pathLayer(),
                                         [](PathObject& p) { p.setMotion(STYLE_MIXED, LAP_RATE, 0.0f); });
    // The arch, right to left, then the teeth left to right.
    comb->addKnot({SPAN / 2.0f, ARCH_Y, 0.0f}, {0.0f, ARCH_TANGENT, 0.0f});
    comb->addKnot({-SPAN / 2.0f, ARCH_Y, 0.0f}, {0.0f, -ARCH_TANGENT, 0.0f});
    for (int k = 0; k < TEETH; ++k) {
        const float x = 2.0f * static_cast<float>(k) / 11.0f * SPAN - SPAN / 2.0f;
        if (k >= 1)
            comb->addKnot({x, GAP_TOP, 0.0f}, {0.0f, -CORNER, 0.0f});
        comb->addKnot({x, TOOTH_BOTTOM, 0.0f}, {CORNER, -CORNER, 0.0f});
        comb->addKnot({x + TOOTH_WIDTH, TOOTH_BOTTOM, 0.0f}, {CORNER, CORNER, 0.0f});
        if (k <= TEETH - 2)
            comb->addKnot({x + TOOTH_WIDTH, GAP_TOP, 0.0f}, {0.0f, CORNER, 0.0f});
    }
    comb->closePath();

    auto* release = s.spawnEnemy<EnemyGroupTimedRelease>(
        [](EnemyGroupTimedRelease& g) { g.init(0.0, RELEASE_INTERVAL, RELEASE_INTERVAL); });
    for (int n = 0; n < CHAIN; ++n) {
        Enemy* enemy = nullptr;
        if (n % GUNNER_EVERY == 0) {
            enemy = s.make<UfoGunner>([](UfoGunner& e) { e.init(); });
            s.setRotationMode(*enemy, rotation::TILT_QUARTER);
        } else {
            enemy = s.make<Chick>([](Chick& e) { e.init(); });
            s.setRotationMode(*enemy, rotation::TILT_HALF);
        }
        release->addMember(enemy);
        s.placeAt(*enemy, 0.0f, ENTRY_HEIGHT * halfH, 0.0f);
        // A fixed offset on the moving path: a gap stays a gap.
        auto* rider = s.make<MoverOnPath>([&](MoverOnPath& m) {
            m.setup(comb, static_cast<float>(n) / static_cast<float>(CHAIN));
        });
        rider->setBlendIn(blend::SINE_IN_OUT, BLEND_RATE);
        s.queue(*enemy, *rider);
    }
}
