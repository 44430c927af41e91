/*
 * Builds a wave of twelve droids that a timed-release group lets out one every three seconds. Each
 * droid flies a queued sortie from a point just beyond an edge of the field to a random station.
 * start runs the base start, says the galaxy line and shows a danger ring below the centre.
 * local_createWave makes every random draw from the role's network random source in a fixed order
 * per droid: speed, x, y, then the side, which is drawn only in variant 1.
 */
#include "game/waves/droids/WaveDroidAttack.h"

#include "engine/net/NetRandom.h"
#include "engine/net/NetRole.h"
#include "game/enemies/droids/DroidC.h"
#include "game/objects/EnemyGroupTimedRelease.h"
#include "game/objects/FlightModes.h"
#include "game/objects/LogicalScreen.h"
#include "game/waves/WaveClass.h"
#include "game/waves/Sortie.h"
#include "game/waves/WaveScript.h"
#include "game/waves/droids/DroidPlanetSpeech.h"
#include "game/waves/droids/DroidTrain.h"

DEFINE_WAVE_CLASS(WaveDroidAttack)
DEFINE_WAVE_MESSAGE(WaveDroidAttack, Start, 0xf3923b2eu)
DEFINE_WAVE_MESSAGE(WaveDroidAttack, CreateWave, 0x8455eb07u)

namespace {

constexpr int DROIDS = 12;
constexpr double RELEASE_INTERVAL = 3.0; // seconds
constexpr float MIN_SPEED = 100.0f;      // units a second
constexpr float SPEED_RANGE = 100.0f;
constexpr double AIM_SECONDS = 0.25;     // the droid holds its station after the shot
constexpr float DANGER_RADIUS = 100.0f;
constexpr float DANGER_DEPTH = 0.4f;     // of the logical screen's height, below the centre
// Outside the play field: 1.1 x 1.1 half widths, 1.15 x 1.1 half heights.
constexpr double BEYOND_SIDE = 1.1 * 1.1;
constexpr double BEYOND_TOP = 1.15 * 1.1;

} // namespace

WaveDroidAttack::WaveDroidAttack()
{
    applyIndexedSettings(*this);
}

void WaveDroidAttack::start()
{
    Wave::start();
    WaveScript s;
    s.speech(DroidPlanetSpeech::galaxyText(getClass()->id, variant));
    // The ring's centre is 0.4 logical screen heights below the centre, times the wave's playfield
    // scale. At scale 1 and a height of 600, that is y = -240, with a radius of 100.
    showZoneLabel(0.0f, -DANGER_DEPTH * LOGICAL_HEIGHT * playfieldScale, 0.0f, DANGER_RADIUS, false);
}

void WaveDroidAttack::local_createWave()
{
    WaveScript s;
    NetRandom& random = THEROLE->netRandom;
    const float w = s.halfWidth(), h = s.halfHeight();
    s.speech(DroidPlanetSpeech::TEXT_UH_OH);

    auto* release = s.spawnEnemy<EnemyGroupTimedRelease>(
        [](EnemyGroupTimedRelease& g) { g.init(0.0, RELEASE_INTERVAL, RELEASE_INTERVAL); });
    for (int i = 0; i < DROIDS; ++i) {
        // getF(100) + 100 gives a speed in [100, 200) units a second.
        const float speed = random.getF(SPEED_RANGE) + MIN_SPEED;
        // Its timer is off: it fires only at its station.
        auto* droid = s.make<DroidC>([](DroidC& d) { d.init(); });
        release->addMember(droid);
        s.setRotationMode(*droid, rotation::LEVEL);

        // The station's x lies in [-0.8 w, 0.8 w), so no droid stops right at a side edge.
        const float px = random.getF(1.6f * w) - 0.8f * w;
        // Variant 1 keeps stations in the upper field, y in [0, 0.8 h). Other variants use [-0.5
        // h, 0.5 h).
        const float py = variant == 1 ? random.getF(0.8f * h) : random.getF(h) - 0.5f * h;
        // Sides 0 to 3 are right, top, left and bottom. Outside variant 1 every droid comes from
        // the top (side 1).
        const int side = variant == 1 ? random.getI(4) : 1;
        // sideX is 1.21 half widths and topY is 1.265 half heights. With w = 400 and h = 300, that
        // gives 484 and 379.5, just off screen.
        const auto sideX = static_cast<float>(w * BEYOND_SIDE), topY = static_cast<float>(h * BEYOND_TOP);
        const Vector3 station(px, py, 0.0f);
        // The entry point keeps the station's row for the side entries and its column for the top
        // and bottom ones. The approach is therefore a straight line along one axis.
        const Vector3 from = side == 0   ? Vector3(sideX, py, 0.0f)
                             : side == 1 ? Vector3(px, topY, 0.0f)
                             : side == 2 ? Vector3(-sideX, py, 0.0f)
                                         : Vector3(px, -topY, 0.0f);
        Sortie::queue(s, *droid, from, station, speed, {0}, AIM_SECONDS);
    }
}
