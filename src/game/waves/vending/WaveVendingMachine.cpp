/*
 * Builds the vending wave around one anchor that starts above the field and sways on a closed
 * loop. Nine columns hang from it at 62.5-unit steps: odd ones are stacks of armoured barriers,
 * even ones are goods columns. Each goods column has its own vertical path and enemy group. Each
 * of its twelve members starts high above the anchor and is queued the shared place legs on that
 * path. Every position is given relative to the anchor, so the whole stack moves with the sway.
 */
#include "game/waves/vending/WaveVendingMachine.h"

#include "game/enemies/barriers/Barrier4.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/chickens/ChickenShooter.h"
#include "game/enemies/droids/AnchorEnemy.h"
#include "game/enemies/shells/EggShellVariant.h"
#include "game/objects/EnemyGroup.h"
#include "game/objects/FlightModes.h"
#include "game/objects/PathObject.h"
#include "game/objects/movers/MoverBezier.h"
#include "game/objects/movers/MoverRandomBezier.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/vending/VendingPlaces.h"

DEFINE_WAVE_CLASS(WaveVendingMachine)
DEFINE_WAVE_MESSAGE(WaveVendingMachine, CreateWave, 0x6a3fa5ddu)

namespace {

// Columns 0, 2, 4, 6 and 8 are the five goods columns; 1, 3, 5 and 7 are the four barrier columns.
constexpr int COLUMNS = 9;               // even ones goods, odd ones barriers
constexpr float FIRST_COLUMN = -250.0f;  // units from the anchor
constexpr float COLUMN_STEP = 62.5f;
constexpr int BARRIERS = 4;              // per barrier column
constexpr float BARRIER_FLOOR = 20.0f;   // units above the anchor
constexpr float BARRIER_STEP = 100.0f;
constexpr float BARRIER_HEALTH = 10.0f;  // times a barrier's usual
constexpr int PLACES = 12;               // per goods column
// The path runs 720 units, from 20 to 740, and the legs use spacing 1/12. Place k therefore sits
// 20 + 60 k above the anchor: place 0 at 20, place 11 at 680.
constexpr float PATH_FLOOR = 20.0f;      // units above the anchor: place 0
constexpr float PATH_TOP = 740.0f;       // the path's far end (place 12)
constexpr float ANCHOR_START = 1.15f;    // half heights above the centre
// The anchor starts 1.15 half heights above centre, so each member starts 3.45 half heights up and
// first drops in from above the top edge.
constexpr float DROP_START = 2.3f;       // half heights above the anchor
constexpr float SWAY_X = 100.0f;         // units either side of the centre
constexpr float SWAY_RATE = 0.125f;      // laps a second
constexpr float PLACE_BLEND_RATE = 1.0f; // per second
constexpr double PLACE_SECONDS = 1.0;
constexpr float SHELL_SCALE = 0.75f;
constexpr float ROAM_SPEED = 100.0f;
constexpr float ROAM_TANGENT = 200.0f;
constexpr int PLAIN = 0;
constexpr int METAL = 1;
constexpr int LOOK_GLANCING = 1;
constexpr int LOOK_AT_SHIP = 2;

} // namespace

WaveVendingMachine::WaveVendingMachine()
{
    applyIndexedSettings(*this);
}

void WaveVendingMachine::local_createWave()
{
    WaveScript s;
    const float halfH = s.halfHeight();

    auto* anchor = s.spawnEnemy<AnchorEnemy>();
    s.setRotationMode(*anchor, rotation::TILT_QUARTER);
    s.setLoop(*anchor, loop::afterFirst(1));
    s.placeAt(*anchor, 0.0f, ANCHOR_START * halfH, 0.0f);
    auto* sway = s.make<MoverBezier>([](MoverBezier& m) { m.setSpeed(SWAY_RATE, true); });
    // Two knots at ±100 units share the same downward tangent; closing the path makes a loop
    // lapped every 8 s.
    sway->addKnot({SWAY_X, 0.0f, 0.0f}, {0.0f, -SWAY_X, 0.0f});
    sway->addKnot({-SWAY_X, 0.0f, 0.0f}, {0.0f, -SWAY_X, 0.0f});
    sway->closePath();
    // The sway eases in by quadratic easing at the lap rate, not at full speed.
    sway->setBlendIn(blend::QUADRATIC_OUT, SWAY_RATE);
    s.queue(*anchor, *sway);

    for (int c = 0; c < COLUMNS; ++c) {
        // x = -250 + 62.5 c: column 0 at -250, column 4 at the anchor's centre, column 8 at +250.
        const float x = FIRST_COLUMN + COLUMN_STEP * static_cast<float>(c);
        if (c % 2) {
            for (int j = 0; j < BARRIERS; ++j) {
                auto* barrier = s.make<Barrier4>(
                    [](Barrier4& b) { b.construct(nullptr, BARRIER_HEALTH, 1.0f, 0.0f, 0.0f); });
                s.setRotationMode(*barrier, rotation::HEADING);
                // Barriers stand 20, 120, 220 and 320 units above the anchor and move with it.
                s.placeAt(*barrier, x, BARRIER_FLOOR + BARRIER_STEP * static_cast<float>(j), 0.0f, anchor);
                barrier->setNonEssential();
                // Barriers go straight into the enemy layer, not through spawnEnemy, and belong to
                // no column group.
                s.enemyLayer()->netAddChild(barrier);
            }
            continue;
        }
        auto* path = s.spawnInto<PathObject>(s.pathLayer(), [](PathObject& p) { p.setMotion(1, 0.0f, 0.0f); });
        path->addKnot({x, PATH_FLOOR, 0.0f}, {0.0f, 1.0f, 0.0f});
        path->addKnot({x, PATH_TOP, 0.0f}, {0.0f, 1.0f, 0.0f});
        // Only goods members join this group; the barriers beside it stay out of it.
        auto* column = s.spawnEnemy<EnemyGroup>();

        for (int j = 0; j < PLACES; ++j) {
            Enemy* member;
            if (variant == 0) {
                auto* chicken = s.make<Chicken>([](Chicken& e) { e.init(); });
                chicken->setSkin(PLAIN, -2 * j);
                chicken->setLookMode(LOOK_GLANCING);
                s.setRotationMode(*chicken, rotation::TILT_HALF);
                member = chicken;
            } else {
                // The shell owns its shooter until it breaks: the shooter is
                // in no layer or group, and its roaming starts once freed.
                auto* shell = s.make<EggShellVariant>([](EggShellVariant& e) { e.construct(SHELL_SCALE, 0); });
                auto* shooter = s.make<ChickenShooter>([](ChickenShooter& e) { e.init(); });
                shell->setContent(shooter);
                shooter->setSkin(METAL, -2 * j);
                shooter->setLookMode(LOOK_AT_SHIP);
                s.setRotationMode(*shooter, rotation::TILT_HALF);
                s.setLoop(*shooter, loop::afterFirst(1));
                auto* roam = s.make<MoverRandomBezier>([](MoverRandomBezier& r) {
                    r.setup(ROAM_SPEED, false, -0.8f, 0.8f, 0.8f, -0.5f, ROAM_TANGENT);
                });
                s.queue(*shooter, *roam);
                member = shell;
            }
            column->addMember(member);
            s.setLoop(*member, loop::afterFirst(1));
            s.placeAt(*member, x, DROP_START * halfH, 0.0f, anchor);
            // A spacing of 1/PLACES gives one place per 60 units of path.
            vendingPlaces::queue(s, *member, path, 1.0f / PLACES, PLACE_BLEND_RATE, PLACE_SECONDS, anchor);
        }
    }
}
