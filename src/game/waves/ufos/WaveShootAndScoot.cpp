/*
 * Builds the beam-UFO wave. A timed-release group lets its members out one per interval. Each UFO
 * gets a random speed, side, height and stop, then a sortie that flies it from beyond that side's
 * edge to the stop, runs the attack steps WARN then FIRE and sends it back out. Every random value
 * comes from the role's net random source, drawn in the same order for each UFO.
 */
#include "game/waves/ufos/WaveShootAndScoot.h"

#include "engine/net/NetRandom.h"
#include "engine/net/NetRole.h"
#include "game/enemies/ufos/UfoBeam.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/WaveStarts.h"
#include "game/waves/Sortie.h"

DEFINE_WAVE_CLASS(WaveShootAndScoot)
DEFINE_WAVE_MESSAGE(WaveShootAndScoot, Start, 0xb701edacu)
DEFINE_WAVE_MESSAGE(WaveShootAndScoot, CreateWave, 0xa4487e45u)

namespace {

constexpr double ATTACK_SECONDS = 1.0;
constexpr float BEYOND_EDGE = 1.1f; // half widths
constexpr int WARN = -1;            // the beam UFO's attack parameters
constexpr int FIRE = 0;

} // namespace

WaveShootAndScoot::WaveShootAndScoot()
{
    applyIndexedSettings(*this);
}

void WaveShootAndScoot::start()
{
    runIndexedStart(*this);
}

void WaveShootAndScoot::local_createWave()
{
    WaveScript s;
    NetRandom& random = THEROLE->netRandom;
    // Variant 0 sends 12 UFOs 3 s apart; any other variant sends 16 at 1.5 s. The last is let out
    // 11 or 15 intervals after the first: 33 s or 22.5 s.
    const int ufos = variant == 0 ? 12 : 16;
    const double interval = variant == 0 ? 3.0 : 1.5; // seconds
    auto* release = s.spawnInto<EnemyGroupTimedRelease>(
        s.enemyLayer(), [interval](EnemyGroupTimedRelease& g) { g.init(0.0, interval, interval); });
    const float w = s.halfWidth(), h = s.halfHeight();
    for (int i = 0; i < ufos; ++i) {
        // Speeds run from 100 to 200.
        const float speed = 100.0f + random.getF(100.0f);
        // getI(2) is 0 or 1, so side is -1 or +1.
        const auto side = static_cast<float>(2 * random.getI(2) - 1);
        auto* ufo = s.make<UfoBeam>([](UfoBeam& u) { u.init(); });
        release->addMember(ufo);
        s.setRotationMode(*ufo, rotation::LEVEL);
        const float y = -0.5f * h + random.getF(1.3f * h);
        const float r = -0.7f * w + random.getF(0.9f * w);
        // With side +1 the UFO starts 1.1 half widths left of centre and stops at x = r, from 0.7
        // half widths left to 0.2 right, mostly on its own entry side. The height y runs from half
        // a half height below centre to 0.8 above.
        Sortie::queue(s, *ufo, Vector3(-BEYOND_EDGE * w * side, y, 0.0f), Vector3(side * r, y, 0.0f), speed,
                         {WARN, FIRE}, ATTACK_SECONDS);
    }
}
