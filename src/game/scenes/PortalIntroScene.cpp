/*
 * Plays the shared portal intro. The constructor sets the music, the starfield, an already open
 * portal and the waiting hero as first speaker, and it queues an 8 s camera glide to the portal.
 * tickContents then runs, in order, the flight window, the subclass's lines, the hum, the shrink
 * window and the closing events, and finally ticks the children.
 */
#include "game/scenes/PortalIntroScene.h"

#include "engine/present/SoundChannel.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/Starfield.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/PortalFlight.h"
#include "game/scenes/SceneResource.h"
#include "game/scenes/props/PortalProp.h"

namespace {

// Event and window times, scene seconds.
constexpr double FLIGHT_START = 0.1;
constexpr double FLIGHT_END = 8.1;
constexpr double HUM = 6.1;
constexpr double SHIP_GONE = 9.1;
constexpr double FADE_OUT = 11.1;
constexpr double CLOSE = 13.1;

constexpr float FLIGHT_RATE = 0.125f;      // progress per second
constexpr float PORTAL_SIZE = 2.0f;
constexpr float HUM_PITCH = 0.5f;     // of the sound's own rate
constexpr double HUM_FADE_IN = 2.0;   // seconds
constexpr float HUM_PAN_SLIDE = 2.0f; // seconds, to the centre
constexpr double HUM_FADE_OUT = 1.0;  // seconds
constexpr int CAMERA_EASING = 6;      // sine in-out
constexpr double CAMERA_GLIDE = 8.0;  // seconds

const Vector3 PORTAL_AT(halfWidths(8), 0.0f, 0.0f);
const Vector3 SHIP_WAITS_AT(halfWidths(-4), 0.0f, 0.0f);
const Vector3 FLIGHT_FROM(halfWidths(-1), 0.0f, 0.0f);

} // namespace

PortalIntroScene::PortalIntroScene(const Look& look) : shrinkLength(look.shrinkLength), lines(look.lines)
{
    musicStream = findSceneMusic(L"musicTheme");
    auto* stars = new Starfield(false);
    // A negative style leaves the starfield with its own.
    if (look.starStyle >= 0)
        stars->setStyle(look.starStyle);
    backgroundLayer->addChild(stars);

    portal = new PortalProp(PORTAL_AT, look.portalColour, false, PORTAL_SIZE);
    portal->local_setState(PortalProp::OPEN, 0); // fully open from the first frame
    backgroundLayer->addChild(portal);

    auto* ship = new HeroShip();
    if (look.bFullThrust)
        ship->thrust.setValue(1.0f);
    ship->thrust.rate = EASED_THRUST_RATE;
    ship->position = SHIP_WAITS_AT;
    ship->update();
    backgroundLayer->addChild(ship);
    firstSpeaker = ship;

    moveCamera(PORTAL_AT.x, PORTAL_AT.y, CAMERA_EASING, CAMERA_GLIDE);
}

PortalIntroScene::~PortalIntroScene() = default;

void PortalIntroScene::tickContents(double time_, double dt_)
{
    // FLIGHT_RATE 0.125 spreads progress over the 8 s window: at 4.1 s c = 0.5, halfway to the
    // portal. On the window's first tick c is 0, so the ship moves from SHIP_WAITS_AT to
    // FLIGHT_FROM.
    PortalFlight::flyStraight(firstSpeaker, time_, FLIGHT_START, FLIGHT_END, FLIGHT_RATE, FLIGHT_FROM, PORTAL_AT);
    runSceneLines(*this, lines, time_, dt_);
    if (firesAt(HUM, time_, dt_)) {
        hum.play(findSceneSound(L"plasmaMiss"), Vector3(halfWidths(1), 0.0f, 0.0f), HUM_PITCH, 1.0f,
                 HUM_FADE_IN);
        if (hum.channel)
            hum.channel->setPan(0.0f, HUM_PAN_SLIDE);
    }
    // The shrink starts at 6.1, while the flight still moves the ship until 8.1, so in between the
    // flight sets the position and the shrink sets scale and heading. Because shrinkLength comes
    // from the Look, it sets how small the ship gets by 9.1.
    PortalFlight::shrinkInto(firstSpeaker, time_, SHRINK_START, SHRINK_END, shrinkLength);
    if (firesAt(SHIP_GONE, time_, dt_)) {
        // From 9.1 the slot is null, so both window calls above return at once.
        destroyFirstSpeaker();
        // The portal was made in the constructor, so it needs no null check here.
        portal->local_setState(PortalProp::CLOSING, 0);
        playSoundAt(findSceneSound(L"portalDisappear"), Vector3(), 0.0f, 0.0f);
        hum.stop(HUM_FADE_OUT);
    }
    if (firesAt(FADE_OUT, time_, dt_))
        fadeScreen(1.0f);
    // The scene reports itself finished 2 s after the fade to black begins.
    if (firesAt(CLOSE, time_, dt_))
        bFinished = 1;
    // The children tick last, after the timeline has placed the ship.
    Scene::tickContents(time_, dt_);
}
