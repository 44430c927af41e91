/*
 * Plays a timed flight into a black hole. The constructor lays out a red star field, an energy
 * pull at the hole and the hero ship at racing thrust, and starts an eight-second camera glide to
 * the hole. Each tick fires one-off events from scene time and drives the ship's flight and then
 * its fall through PortalFlight. The thrust eases to cruise, a rumble starts as the ship begins to
 * shrink, and the ship is destroyed when the fall ends. The rumble's emitter is a member so that
 * it can be faded later, at FADE_OUT.
 */
#include "game/scenes/CutsceneSupernovaEnd.h"

#include "engine/core/RuntimeClass.h"
#include "engine/present/SoundChannel.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/Starfield.h"
#include "game/objects/glow/EnergyPull.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/PortalFlight.h"
#include "game/scenes/SceneResource.h"
#include "game/scenes/SceneTexts.h"

OVX_DEFINE_CLASS_ID(CutsceneSupernovaEnd, Scene, 0xe61cb8f4u)

namespace {

// Event and window times, scene seconds.
constexpr double ENGINE_ROARS = 0.1;
constexpr double FLIGHT_START = 0.1;
constexpr double FLIGHT_END = 8.1;
constexpr double LINE = 2.1;
constexpr double THRUST_EASES = 3.1;
constexpr double RUMBLE = 6.1;
constexpr double FALL_START = 6.1;
constexpr double FALL_END = 9.1;
constexpr double SHIP_GONE = 9.1;
constexpr double FADE_OUT = 11.1;
constexpr double CLOSE = 13.1;

constexpr int RED_STARS = 1;
// Over the 8 s from FLIGHT_START to FLIGHT_END this gives 8 × 0.125 = 1, reaching full progress as
// the flight window closes.
constexpr float FLIGHT_RATE = 0.125f;  // progress per second
constexpr float FALL_LENGTH = 3.0f;    // seconds
constexpr float RACING_THRUST = 10.0f; // ten times the engine's normal
constexpr float CRUISE_THRUST = 1.0f;
constexpr float RUMBLE_PITCH = 0.5f;     // of the sound's own rate
constexpr double RUMBLE_FADE_IN = 2.0;   // seconds
constexpr float RUMBLE_PAN_SLIDE = 2.0f; // seconds, to the centre
constexpr double RUMBLE_FADE_OUT = 1.0;  // seconds
constexpr int CAMERA_EASING = 6;         // sine in-out
constexpr double CAMERA_GLIDE = 8.0;     // seconds

const Vector3 HOLE_AT(halfWidths(8), 0.0f, 0.0f);
const Vector3 SHIP_WAITS_AT(halfWidths(-4), 0.0f, 0.0f);
const Vector3 FLIGHT_FROM(halfWidths(-1), 0.0f, 0.0f);

} // namespace

CutsceneSupernovaEnd::CutsceneSupernovaEnd()
{
    musicStream = findSceneMusic(L"musicTheme");
    auto* stars = new Starfield(false);
    stars->setStyle(RED_STARS);
    backgroundLayer->addChild(stars);
    // The black hole.
    backgroundLayer->addChild(new EnergyPull(HOLE_AT, 2, 1.0, 10.0, 6.0f));

    auto* ship = new HeroShip();
    // The rate set here is the one the setTarget at THRUST_EASES eases with, from RACING_THRUST
    // down to CRUISE_THRUST.
    ship->thrust.rate = EASED_THRUST_RATE;
    ship->thrust.setValue(RACING_THRUST);
    ship->position = SHIP_WAITS_AT;
    ship->update();
    backgroundLayer->addChild(ship);
    firstSpeaker = ship;

    // The glide lasts as long as the flight, so the camera settles on the hole as the ship reaches
    // it.
    moveCamera(HOLE_AT.x, HOLE_AT.y, CAMERA_EASING, CAMERA_GLIDE);
}

// The emitter, a member, fades the rumble as it goes.
CutsceneSupernovaEnd::~CutsceneSupernovaEnd() = default;

void CutsceneSupernovaEnd::tickContents(double time_, double dt_)
{
    if (firesAt(ENGINE_ROARS, time_, dt_))
        playSound(findSceneSound(L"hyperspaceEngine"), 1.0f);
    PortalFlight::flyStraight(firstSpeaker, time_, FLIGHT_START, FLIGHT_END, FLIGHT_RATE, FLIGHT_FROM, HOLE_AT);
    if (firesAt(LINE, time_, dt_))
        sayFirst(false, text(scenetext::CUTSCENESUPERNOVAEND1), 2.0);
    if (firesAt(THRUST_EASES, time_, dt_) && firstSpeaker)
        firstSpeaker->thrust.setTarget(CRUISE_THRUST); // at the rate it has: a linear fall over 2 s
    if (firesAt(RUMBLE, time_, dt_)) {
        // The rumble starts one half-width to the right at half pitch and fades in over 2 s while
        // its pan slides to the centre over 2 s. The pan call is skipped when no channel was
        // opened.
        rumble.play(findSceneSound(L"rumble"), Vector3(halfWidths(1), 0.0f, 0.0f), RUMBLE_PITCH, 1.0f,
                    RUMBLE_FADE_IN);
        if (rumble.channel)
            rumble.channel->setPan(0.0f, RUMBLE_PAN_SLIDE);
    }
    // This runs after flyStraight, so from 6.1 to 8.1, where both windows overlap, the fall's
    // changes are the last ones made in a tick.
    PortalFlight::shrinkInto(firstSpeaker, time_, FALL_START, FALL_END, FALL_LENGTH);
    if (firesAt(SHIP_GONE, time_, dt_))
        destroyFirstSpeaker();
    // Two seconds after the ship is gone, the screen fades and the rumble fades out over 1 s. The
    // scene closes 2 s later, at CLOSE.
    if (firesAt(FADE_OUT, time_, dt_)) {
        fadeScreen(1.0f);
        rumble.stop(RUMBLE_FADE_OUT);
    }
    if (firesAt(CLOSE, time_, dt_))
        bFinished = 1;
    Scene::tickContents(time_, dt_);
}
