/*
 * Stages the hero's approach to the egg cannon. The constructor adds the starfield, the sun, the
 * cannon pair, a planet and then the hero, so each is drawn over the last, and points the camera
 * two half-widths to the left. Each tick first creeps the cannon in from scene time alone. It then
 * eases the ship through its arrival window, fires the camera, thrust and music changes at their
 * times, and slides the ship beside the cannon in the flight window. The speech table and the fade
 * come last. All ship steps are skipped when firstSpeaker is null.
 */
#include "game/scenes/CutsceneSolarSystem.h"

#include "engine/core/RuntimeClass.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/InterpolatedValue.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/effects/Starfield.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/SceneEvent.h"
#include "game/scenes/SceneMotion.h"
#include "game/scenes/SceneResource.h"
#include "game/scenes/SceneTexts.h"
#include "game/scenes/props/EggCannonProp.h"
#include "game/scenes/props/PropSprites.h"
#include "game/scenes/props/Sun.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <tuple>

OVX_DEFINE_CLASS_ID(CutsceneSolarSystem, Scene, 0xc89fc420u)

namespace {

// Event and window times, scene seconds.
constexpr double ARRIVAL_START = 1.1;
constexpr double ARRIVAL_END = 6.1;
constexpr double CAMERA_FOLLOWS = 1.1;
constexpr double SHIP_SLOWS = 4.1;
constexpr double TO_THE_CANNON = 15.1;
constexpr double CANNON_THEME = 17.1;
constexpr double FLIGHT_START = 18.1;
constexpr double FLIGHT_END = 23.1;
constexpr double SHIP_SLOWS_AGAIN = 21.1;
constexpr double FADE_OUT = 54.1;
constexpr double CLOSE = 56.1;

// The hero's lines, bubble to the right, and the captions.
constexpr SceneLines LINES{scenetext::CUTSCENESOLARSYSTEM1};
constexpr std::array SPEECH{
    LINES.first(7.1, 1, 3.0),    LINES.first(11.1, 2, 3.0), LINES.caption(18.1, 3, 3.0),
    LINES.first(23.1, 4, 2.0),   LINES.first(27.1, 5, 9.0), LINES.caption(37.1, 6, 2.0),
    LINES.caption(40.1, 7, 3.0), LINES.first(45.1, 8, 2.0), LINES.caption(48.1, 9, 5.0),
};

// By the close at 56.1 s, creep is about 0.935, leaving the cannon near 2.86 half-widths, never at
// 2.75.
constexpr float CREEP_TIME = 60.0f; // seconds the cannon would take to arrive
constexpr float SUN_SCALE = 1.5f;
constexpr float GLOW_SCALE = 2.0f;
constexpr uint32_t GLOW_COLOUR = 0x80ff8000u;
constexpr float CANNON_SCALE = 0.5f;
constexpr float FULL_THRUST = 1.0f;
constexpr float ARRIVAL_LENGTH = 5.0f; // seconds
constexpr float FLIGHT_LENGTH = 5.0f;  // seconds
constexpr int CAMERA_EASING = 6;       // sine in-out
constexpr double CAMERA_FOLLOW_TIME = 5.0;
constexpr double CAMERA_MOVE = 3.0;
constexpr int PLANET_FRAME = 3;

constexpr float CANNON_FROM_X = halfWidths(4.5);
constexpr float CANNON_TOWARDS_X = halfWidths(2.75);
constexpr float CANNON_Y = halfHeights(0.5);
constexpr float ARRIVAL_FROM_X = halfWidths(-3.1);
constexpr float REST_X = halfWidths(0.5);
constexpr float REST_Y = halfHeights(-0.5);
constexpr float CANNON_SIDE_X = halfWidths(2.25);

// The arrival runs 1.1–6.1 s and the flight 18.1–23.1 s, each over its five-second length.
constexpr SceneWindow SHIP_ARRIVES{ARRIVAL_START, ARRIVAL_END, ARRIVAL_LENGTH};
constexpr SceneWindow SHIP_TO_THE_CANNON{FLIGHT_START, FLIGHT_END, FLIGHT_LENGTH};

} // namespace

CutsceneSolarSystem::CutsceneSolarSystem()
{
    backgroundLayer->addChild(new Starfield(false));
    backgroundLayer->addChild(new Sun(Vector3(0.0f, halfHeights(0.5), 0.0f), 0xffffffffu,
                                      L"godcorona2:0", GLOW_SCALE, GLOW_COLOUR, SUN_SCALE));
    Texture* cannonFrames = findPropFrames(L"eggCannonCutscene");
    // The cannon is added before the planet, so the planet is drawn over it.
    std::tie(cannonLayers[0], cannonLayers[1]) =
        EggCannonProp::addPair(backgroundLayer, cannonFrames, Vector3(CANNON_FROM_X, 0.0f, 0.0f), CANNON_SCALE);
    auto* planet = new Renderable();
    planet->setQuad(findSceneSkin(L"planets:" + std::to_wstring(PLANET_FRAME)));
    planet->position = Vector3(halfWidths(2), halfHeights(0.5), 0.0f);
    planet->update();
    backgroundLayer->addChild(planet);

    auto* ship = new HeroShip();
    ship->thrust.rate = EASED_THRUST_RATE;
    ship->position = Vector3(halfWidths(-4), 0.0f, 0.0f);
    ship->update();
    backgroundLayer->addChild(ship);
    firstSpeaker = ship;

    jumpCamera(halfWidths(-2), 0.0f, sceneCamera()->position.z);
}

void CutsceneSolarSystem::tickContents(double time_, double dt_)
{
    // The cannon creeps in from the first tick; it never arrives.
    const float creep = SceneWindow::clamp01(static_cast<float>(time_) / CREEP_TIME);
    const Vector3 cannonAt(CANNON_FROM_X + creep * (CANNON_TOWARDS_X - CANNON_FROM_X), CANNON_Y, 0.0f);
    for (EggCannonProp* cannon : cannonLayers) {
        cannon->position = cannonAt;
        cannon->update();
    }

    CutsceneShip* ship = firstSpeaker;
    if (ship && SHIP_ARRIVES.runsAt(time_)) {
        const float e = SceneWindow::easeOut(SHIP_ARRIVES.progress(time_));
        // The ship eases out from -3.1 half-widths to its rest spot. y scales with e, so it
        // descends from 0 to REST_Y along with x.
        ship->position = Vector3(ARRIVAL_FROM_X + e * (REST_X - ARRIVAL_FROM_X), e * REST_Y, 0.0f);
        ship->update();
    }
    if (firesAt(CAMERA_FOLLOWS, time_, dt_))
        moveCamera(halfWidths(1.25), 0.0f, CAMERA_EASING, CAMERA_FOLLOW_TIME);
    // Thrust drops at 4.1 s, while the ship is still in its arrival window.
    if (ship && firesAt(SHIP_SLOWS, time_, dt_))
        ship->thrust.setTarget(SLOW_THRUST);
    if (firesAt(TO_THE_CANNON, time_, dt_)) {
        moveCamera(CANNON_TOWARDS_X, 0.0f, CAMERA_EASING, CAMERA_MOVE);
        // The old music stops at 15.1 s, and the cannon theme follows two seconds later.
        endMusic();
    }
    if (firesAt(CANNON_THEME, time_, dt_)) {
        switchMusic(findSceneMusic(L"musicEggCannon"));
        if (ship)
            ship->thrust.setTarget(FULL_THRUST);
    }
    if (ship && SHIP_TO_THE_CANNON.runsAt(time_)) {
        // During the flight only x moves; y stays at REST_Y.
        const float s = SceneWindow::sineInOut(SHIP_TO_THE_CANNON.progress(time_));
        ship->position = Vector3(REST_X + s * (CANNON_SIDE_X - REST_X), REST_Y, 0.0f);
        ship->update();
    }
    // This fires at 21.1 s, midway through the flight, so the ship slows before it reaches the
    // cannon's side.
    if (ship && firesAt(SHIP_SLOWS_AGAIN, time_, dt_))
        ship->thrust.setTarget(SLOW_THRUST);
    runSceneLines(*this, SPEECH, time_, dt_);
    // The screen fades from 54.1 s and the scene closes at 56.1 s.
    fadeOutAndClose(FADE_OUT, CLOSE, time_, dt_);
    Scene::tickContents(time_, dt_);
}
