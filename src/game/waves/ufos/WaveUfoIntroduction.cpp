/*
 * Builds the UFO introduction wave. A speech text comes first, then a timed-release group lets out
 * twelve gunner UFOs at intervals between 2 and 3 s. A sortie sends each one from beyond a random
 * side edge to a random stop at a random speed of 100 to 200, with its single attack step
 * FIRE_ONCE lasting ATTACK_SECONDS.
 */
#include "game/waves/ufos/WaveUfoIntroduction.h"

#include "engine/net/NetRandom.h"
#include "engine/net/NetRole.h"
#include "game/enemies/ufos/UfoGunnerIdle.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/Sortie.h"

DEFINE_WAVE_CLASS(WaveUfoIntroduction)
DEFINE_WAVE_MESSAGE(WaveUfoIntroduction, CreateWave, 0x518c7ec9u)

namespace {

constexpr int TEXT_PROGRESS = 1577; // "Those turkeys are making progress!"
constexpr int UFOS = 12;
constexpr double MIN_INTERVAL = 2.0, MAX_INTERVAL = 3.0; // seconds
constexpr double ATTACK_SECONDS = 1.0;
constexpr float BEYOND_EDGE = 1.1f;                      // half widths
constexpr int FIRE_ONCE = 0;

} // namespace

WaveUfoIntroduction::WaveUfoIntroduction()
{
    applyIndexedSettings(*this);
}

void WaveUfoIntroduction::local_createWave()
{
    WaveScript s;
    NetRandom& random = THEROLE->netRandom;
    s.speech(TEXT_PROGRESS);
    auto* release = s.spawnInto<EnemyGroupTimedRelease>(
        s.enemyLayer(), [](EnemyGroupTimedRelease& g) { g.init(0.0, MIN_INTERVAL, MAX_INTERVAL); });
    const float w = s.halfWidth(), h = s.halfHeight();
    for (int i = 0; i < UFOS; ++i) {
        const float speed = 100.0f + random.getF(100.0f);
        // getI(2) is 0 or 1, so d is -1 or +1 and picks the entry side.
        const auto d = static_cast<float>(2 * random.getI(2) - 1);
        // Its attack timer is off: it fires only at its stop.
        auto* ufo = s.make<UfoGunnerIdle>([](UfoGunnerIdle& u) { u.init(); });
        release->addMember(ufo);
        s.setRotationMode(*ufo, rotation::LEVEL);
        // The height y runs from a quarter half height below centre to 0.8 half heights above:
        // -h/4 plus up to 1.05 h.
        const float y = -h / 4.0f + random.getF(0.8f * h + h / 4.0f);
        // The offset a runs from -w/4 to 0.75 w, and the stop is at d·a. With d = +1 the UFO
        // starts 1.1 half widths left and stops anywhere from a quarter left of centre to three
        // quarters right, mostly across the centre.
        const float a = -w / 4.0f + random.getF(w);
        Sortie::queue(s, *ufo, Vector3(-BEYOND_EDGE * d * w, y, 0.0f), Vector3(d * a, y, 0.0f), speed,
                         {FIRE_ONCE}, ATTACK_SECONDS);
    }
}
