/*
 * Runs a five-state training sequence: one safebox glides in, a docking hint follows, then a
 * two-second pause and a row of eight target chickens. local_createWave enters BOX, and
 * local_onStateChange does each state's setup as the state is entered. tick, on the server only,
 * moves BOX to DOCK once the play layer is empty and DOCK to PAUSE once the satellite layer is
 * empty; PAUSE and TARGETS schedule their own successors. netReplicate carries the state and its
 * time, and isFinished waits for DONE as well as for Wave's own check.
 */
#include "game/waves/safebox/WaveSafeboxTargetPractice.h"

#include "engine/core/Packet.h"
#include "game/enemies/chickens/Chicken.h"
#include "game/enemies/safeboxes/Safebox.h"
#include "game/flow/GameController.h"
#include "game/objects/FlightModes.h"
#include "game/objects/GameFaces.h"
#include "game/objects/MachineRole.h"
#include "game/objects/MoverPoint.h"
#include "game/objects/movers/MoverRandomBezier.h"
#include "game/waves/WaveClass.h"
#include "game/waves/WaveScript.h"
#include "game/waves/safebox/SatelliteFireHint.h"

#include <cmath>
#include <string>

DEFINE_WAVE_CLASS(WaveSafeboxTargetPractice)
DEFINE_WAVE_MESSAGE(WaveSafeboxTargetPractice, CreateWave, 0x01291e87u)
DEFINE_WAVE_MESSAGE(WaveSafeboxTargetPractice, OnStateChange, 0xef876764u)

namespace {

// Values run from 1 to 5; LAST_STATE must stay equal to DONE because netReplicate uses it as the
// upper bound of a received state.
enum TrainingState { BOX = 1, DOCK, PAUSE, TARGETS, DONE };

constexpr int TEXT_DESTROY_CONTAINERS = 1611;
constexpr int TEXT_DOCK_SATELLITES = 1612;
constexpr int TEXT_FIRE_SATELLITES = 1613; // mouse button, key
constexpr int TEXT_TARGET_PRACTICE = 1566; // "Target practice!"
constexpr float HINT_SECONDS = 5.0f;
constexpr float FIRE_HINT_SECONDS = 8.0f;
constexpr double PAUSE_SECONDS = 2.0;

constexpr float BOX_START_X = -1.21f; // half widths: beyond the left edge
constexpr float BOX_START_Y = 0.9f;   // half heights
// Blend rate for the glide to the centre: at 0.125 a second the box reaches full weight after 8 s.
constexpr float BOX_GLIDE_RATE = 0.125f;

constexpr int TARGETS_COUNT = 8;
constexpr float ROW_HALF_SPAN = 0.6f; // half widths either side of the centre
constexpr float DROP_FROM = 1.15f;    // half heights
constexpr float DROP_TO = 0.6f;
constexpr float DROP_RATE = 1.0f;
constexpr double DROP_SECONDS = 2.0;
// Target k gets skin frame int(44 × k / 7): 0 at the left end, 18 for k = 3, 44 at the right end.
constexpr float LAST_FRAME = 44.0f;
constexpr float WANDER_SPEED = 150.0f;
constexpr float WANDER_TANGENT = 150.0f;
constexpr float HALF_PI = 1.5707964f;

// A missing layer counts as empty, so the sequence still advances if the controller has no such
// layer.
bool layerEmpty(GameController& gc, int layer)
{
    OvxBase* l = gc.getLayer(layer);
    return !l || !l->firstChild;
}

} // namespace

WaveSafeboxTargetPractice::WaveSafeboxTargetPractice()
{
    applyIndexedSettings(*this);
}

void WaveSafeboxTargetPractice::local_createWave()
{
    setState(BOX, 0.0);
}

void WaveSafeboxTargetPractice::tick(double time, double dt)
{
    OvxBase::tick(time, dt);
    if (!onServer())
        return;
    auto* gc = dynamic_cast<GameController*>(currentGameController());
    if (!gc)
        return;
    // Each check applies only in its own state, so each transition fires once; DOCK waits until no
    // satellite is left.
    if (state == BOX && layerEmpty(*gc, GameControllerFace::LAYER_PLAY))
        setState(DOCK, 0.0);
    else if (state == DOCK && layerEmpty(*gc, GameControllerFace::LAYER_SATELLITE))
        setState(PAUSE, 0.0);
}

void WaveSafeboxTargetPractice::netReplicate(Packet& packet)
{
    Wave::netReplicate(packet);
    replicateTimedState(packet, LAST_STATE);
}

bool WaveSafeboxTargetPractice::isFinished()
{
    // DONE is entered right after the targets spawn, so from then on finishing depends on Wave's
    // own check.
    return state == DONE && Wave::isFinished();
}

void WaveSafeboxTargetPractice::local_onStateChange()
{
    switch (state) {
    case BOX:
        enterBox();
        break;
    case DOCK:
        if (auto* gc = dynamic_cast<GameController*>(currentGameController()))
            gc->showHint(TEXT_DOCK_SATELLITES, std::wstring(), HINT_SECONDS);
        break;
    case PAUSE:
        // PAUSE only schedules TARGETS PAUSE_SECONDS later; no layer is watched during it.
        setState(TARGETS, PAUSE_SECONDS);
        break;
    case TARGETS:
        enterTargets();
        setState(DONE, 0.0);
        break;
    default:
        break;
    }
}

void WaveSafeboxTargetPractice::enterBox()
{
    WaveScript s;
    auto* box = s.spawnEnemy<Safebox>();
    s.placeAt(*box, BOX_START_X * s.halfWidth(), BOX_START_Y * s.halfHeight(), 0.0f);
    auto* glide = s.make<MoverPoint>([](MoverPoint& m) {
        m.setPoint({0.0f, 0.0f, 0.0f}, 0.0f);
        m.setBlendIn(blend::QUADRATIC_OUT, BOX_GLIDE_RATE);
    });
    s.queue(*box, *glide);
    s.controller.showHint(TEXT_DESTROY_CONTAINERS, std::wstring(), HINT_SECONDS);
}

void WaveSafeboxTargetPractice::enterTargets()
{
    WaveScript s;
    const float halfW = s.halfWidth(), halfH = s.halfHeight();
    s.speech(TEXT_TARGET_PRACTICE);
    showSatelliteFireHint(s.controller, TEXT_FIRE_SATELLITES, FIRE_HINT_SECONDS);
    for (int k = 0; k < TARGETS_COUNT; ++k) {
        // t spreads the targets evenly from 0 to 1; for k = 3, t = 3/7 and x ≈ -0.086 half widths.
        // TARGETS_COUNT must be at least 2 or this divides by zero.
        const float t = static_cast<float>(k) / static_cast<float>(TARGETS_COUNT - 1);
        const float x = -ROW_HALF_SPAN * halfW + 2.0f * ROW_HALF_SPAN * halfW * t;
        auto* chicken = s.spawnEnemy<Chicken>();
        chicken->setSkin(0, static_cast<int>(LAST_FRAME * t));
        chicken->setLookMode(2);
        s.setRotationMode(*chicken, rotation::TILT_HALF);
        // Loop 3: the start point and the drop are flown once, the random
        // leg for as long as the chicken lives.
        s.setLoop(*chicken, loop::afterFirst(2));
        // Each target starts above the top edge with heading HALF_PI, then eases down to DROP_TO
        // half heights over DROP_SECONDS.
        s.placeAt(*chicken, x, DROP_FROM * halfH, HALF_PI);
        auto* drop = s.make<MoverPoint>([&](MoverPoint& m) {
            m.setPoint({x, DROP_TO * halfH, 0.0f}, HALF_PI);
            m.setBlendIn(blend::QUADRATIC_OUT, DROP_RATE);
            m.setDuration(DROP_SECONDS);
        });
        s.queue(*chicken, *drop);
        auto* wander = s.make<MoverRandomBezier>([](MoverRandomBezier& m) {
            m.setup(WANDER_SPEED, false, -0.8f, 0.8f, 0.8f, 0.0f, WANDER_TANGENT);
        });
        s.queue(*chicken, *wander);
    }
}
