/*
 * Builds the feather run's belt. start sets the title texts from the controller's wave number
 * modulo 10, then runs the shared featherRun::start. local_createWave speaks a remark for that
 * same position, if one applies. It then lets out 32 items, one every 0.25 s, through a
 * timed-release group on the enemy layer. Items 10, 20 and 30 are bombs that fly along the drift
 * faster than the feathers; the rest are feathers.
 */
#include "game/waves/feathers/WaveFeatherBelt.h"

#include "game/enemies/hazards/Bomb.h"
#include "game/enemies/hazards/Feather.h"
#include "game/flow/GameController.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/GameFaces.h"
#include "game/objects/movers/MoverLinear.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/feathers/FeatherRun.h"

#include <cmath>

DEFINE_WAVE_CLASS(WaveFeatherBelt)
DEFINE_WAVE_MESSAGE(WaveFeatherBelt, Start, 0x52d80f8au)
DEFINE_WAVE_MESSAGE(WaveFeatherBelt, CreateWave, 0x8dc8bce3u)

namespace {

constexpr int TEXT_THREAT = 1508;        // "Threat detected:"
constexpr int TEXT_FEATHERS = 1509;      // "Floating Feathers"
constexpr int TEXT_EVASIVE = 1510;       // "Taking evasive action!"
constexpr int TEXT_PILLOW_FIGHT = 1511;  // "Pillow Fight!"
constexpr int TEXT_EVERYWHERE = 1512;    // "Feathers, Feathers Everywhere"
constexpr int TEXT_PILLOWS = 1581;       // "Whoa, those must have been some pillows!"
constexpr int TEXT_ALMOST_THROUGH = 1582; // "I'm almost through!"

constexpr int ITEMS = 32;
constexpr int BOMB_EVERY = 10;         // items 10, 20 and 30 are bombs
constexpr double ITEM_INTERVAL = 0.25; // seconds
constexpr float BOMB_SPEEDUP = 1.25f;  // of the drift speed

} // namespace

WaveFeatherBelt::WaveFeatherBelt()
{
    applyIndexedSettings(*this);
}

void WaveFeatherBelt::start()
{
    // With no controller the position counts as 0. Wave 23 gives p = 3, the pillow-fight title.
    const int p = currentGameController() ? currentGameController()->wave % 10 : 0;
    // Positions 0 to 2 get the feathers title with the evasive subtitle, and only position 0 adds
    // the pre-title. Positions 3 to 5 get the pillow-fight title and 6 to 9 the everywhere title.
    if (p < 3) {
        preTitleText = p == 0 ? TEXT_THREAT : 0;
        titleText = TEXT_FEATHERS;
        subtitleText = TEXT_EVASIVE;
    } else {
        titleText = p < 6 ? TEXT_PILLOW_FIGHT : TEXT_EVERYWHERE;
    }
    featherRun::start(*this);
}

void WaveFeatherBelt::local_createWave()
{
    WaveScript s;
    const int p = s.controller.wave % 10;
    // Only positions 3 and 6 speak; every other position creates the wave silently.
    if (p == 3)
        s.speech(TEXT_PILLOWS);
    else if (p == 6)
        s.speech(TEXT_ALMOST_THROUGH);

    featherRun::Slots slots(s, scrollAngle, playfieldScale);
    const float speed = featherRun::driftSpeed(variant);
    const float d = slots.drift;
    auto* belt = s.spawnInto<EnemyGroupTimedRelease>(
        s.enemyLayer(), [](EnemyGroupTimedRelease& g) { g.init(0.0, ITEM_INTERVAL, ITEM_INTERVAL); });

    for (int i = 0; i < ITEMS; ++i) {
        const Vector3 at = slots.next();
        // The look is drawn for bombs too and then ignored. Every item therefore uses the same
        // draws: one for the point and two for the look.
        const featherRun::FeatherLook look = featherRun::drawFeatherLook();
        // The i > 0 test keeps item 0 a feather.
        if (i > 0 && i % BOMB_EVERY == 0) {
            // The bomb's blast reaches across half the field.
            auto* bomb = s.make<Bomb>([&](Bomb& b) { b.construct(s.halfWidth()); });
            belt->addMember(bomb);
            // Bombs are placed and then given a linear mover. Feathers take their point, speed and
            // heading through construct instead.
            s.placeAt(*bomb, at.x, at.y, d);
            // At drift speed 150 a bomb flies at 187.5 units a second.
            const float v = BOMB_SPEEDUP * speed;
            auto* line = s.make<MoverLinear>(
                [&](MoverLinear& m) { m.setVelocity(Vector3(v * std::cos(d), v * std::sin(d), 0.0f), true); });
            s.queue(*bomb, *line);
        } else {
            auto* feather = s.make<Feather>([&](Feather& f) {
                f.construct(at, speed, d, look.size * s.controller.viewFactor, look.coin);
            });
            belt->addMember(feather);
        }
    }
}
