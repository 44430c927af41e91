/*
 * Runs the portal arrival the opening scenes share, with all places, colour, spin and camera
 * target taken from the Arrival the subclass passes in. tickArrival fires its timed events with
 * firesAt and drives the emergence window through PortalFlight::growOutOf. The portal and the hero
 * are made only at their event times, so both are null before then. The hum emitter carries one
 * sound across three events: it fades in, slides its pan, then fades out.
 */
#include "game/scenes/PortalArrivalScene.h"

#include "engine/present/SoundChannel.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/ObjectSounds.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/SceneResource.h"
#include "game/scenes/props/PortalProp.h"

namespace {

// Event and window times, scene seconds.
constexpr double PORTAL_OPENS = 1.1;
constexpr double SHIP_OUT = 3.1;
constexpr double EMERGE_END = 6.1;
constexpr double PORTAL_CLOSES = 6.1;

constexpr float PORTAL_SIZE = 2.0f;
constexpr float HUM_PITCH = 0.5f;     // of the sound's own rate
constexpr double HUM_FADE_IN = 1.0;   // seconds
constexpr float HUM_PAN_SLIDE = 2.0f; // seconds, to full left
constexpr double HUM_FADE_OUT = 1.0;  // seconds
constexpr float SHIP_THRUST = 0.25f;
constexpr float EMERGE_LENGTH = 3.0f; // seconds
constexpr int CAMERA_EASING = 6;      // sine in-out
constexpr double CAMERA_MOVE = 3.0;   // seconds

} // namespace

PortalArrivalScene::PortalArrivalScene(const Arrival& arrival_) : arrival(arrival_) {}

PortalArrivalScene::~PortalArrivalScene() = default;

void PortalArrivalScene::tickArrival(double time_, double dt_)
{
    if (firesAt(PORTAL_OPENS, time_, dt_)) {
        portal = new PortalProp(arrival.portalAt, arrival.portalColour, true, PORTAL_SIZE); // opening
        backgroundLayer->addChild(portal);
        playSoundAt(findSceneSound(L"portalAppear"), Vector3(halfWidths(0.5), 0.0f, 0.0f), 0.0f,
                    0.0f);
        // The hum starts at the origin at half its rate, fading in over 1 s.
        hum.play(findSceneSound(L"plasmaMiss"), Vector3(), HUM_PITCH, 1.0f, HUM_FADE_IN);
    }
    if (firesAt(SHIP_OUT, time_, dt_)) {
        auto* ship = new HeroShip();
        ship->thrust.setValue(SHIP_THRUST);
        backgroundLayer->addChild(ship);
        firstSpeaker = ship;
        // The pan slide is skipped when the hum has no channel.
        if (hum.channel)
            hum.channel->setPan(-1.0f, HUM_PAN_SLIDE);
        playSound(findSceneSound(L"skid"), 1.0f);
        // The camera eases over 3 s to the arrival's x at height 0 while the ship emerges.
        moveCamera(arrival.cameraX, 0.0f, CAMERA_EASING, CAMERA_MOVE);
    }
    // This is called every tick but writes only while the clock is in [3.1, 6.1). Before 3.1
    // firstSpeaker is still null, so the call leaves everything alone.
    PortalFlight::growOutOf(firstSpeaker, time_, SHIP_OUT, EMERGE_END, EMERGE_LENGTH, arrival.portalAt,
                            arrival.restAt, arrival.spin);
    if (firesAt(PORTAL_CLOSES, time_, dt_)) {
        // This check keeps the close from reaching a portal that was never made.
        if (portal)
            portal->local_setState(PortalProp::CLOSING, 0);
        playSoundAt(findSceneSound(L"portalDisappear"), Vector3(halfWidths(-1), 0.0f, 0.0f), 0.0f,
                    0.0f);
        hum.stop(HUM_FADE_OUT);
    }
}
