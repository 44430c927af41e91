/*
 * Plays the homecoming from two sources each tick. Hand-written motion drives the hero's flight,
 * the Earth's drift and the hero's two half-turns. Then runSceneEvents walks the time-ordered
 * EVENTS table and passes each sceneAction's number to a lambda, which moves the camera, plays
 * whistles and beeps, or ends the music. The constructor adds the Earth before the hero so the
 * hero draws over it, places the burger prop and sets the camera three half-widths to the left.
 * The hero gets no position until the first tick after time 0.
 */
#include "game/scenes/CutsceneWin2.h"

#include "engine/core/RuntimeClass.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/InterpolatedValue.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/Starfield.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/SceneAngles.h"
#include "game/scenes/SceneEvent.h"
#include "game/scenes/SceneResource.h"
#include "game/scenes/SceneTexts.h"
#include "game/scenes/props/SpaceBurgerProp.h"
#include "game/scenes/props/Sun.h"

#include <algorithm>
#include <array>
#include <cmath>

OVX_DEFINE_CLASS_ID(CutsceneWin2, Scene, 0xafdcbabau)

namespace {

using namespace sceneangle;

constexpr float HERO_THRUST_RATE = 0.1f; // a change takes 10 s
constexpr float HERO_SLOW_THRUST = 0.25f;
constexpr float HERO_START_X = halfWidths(-4.5);
constexpr float HERO_END_X = static_cast<float>(2 * LOGICAL_HALF_WIDTH - 75);
constexpr float HERO_Y = -50.0f;
constexpr float SWAY = 100.0f;     // units at its widest
constexpr float ROLL = -0.2f;      // radians at its widest
// FLIGHT_TIME matches the flight window, so the ease-out is near its end when the window closes at
// 60 s. SWAY_TIME is shorter, so the sway is over from 50.1 s.
constexpr float FLIGHT_TIME = 60.0f; // seconds the sine ease-out would take
constexpr float SWAY_TIME = 50.0f;   // seconds the sway swells and dies

constexpr float EARTH_SCALE = 1.25f;
constexpr float EARTH_Y = static_cast<float>(-4 - LOGICAL_HALF_HEIGHT);

// Window times, scene seconds.
constexpr double FLIGHT_START = 0.1, FLIGHT_END = 60.0;
constexpr double SLOWS = 50.0; // tested inside the flight
constexpr double EARTH_START = 8.1, EARTH_END = 28.1;
constexpr double TURN_AWAY = 66.1, TURN_AWAY_END = 66.6;
constexpr double TURN_BACK = 67.1, TURN_BACK_END = 67.6;

// Beep n (0 to 5) is action BEEP + n.
enum Action { CAMERA_ALONG, WHISTLE, CAMERA_TO_EARTH, MUSIC_FADES, BEEP };

constexpr SceneLines LINES{scenetext::CUTSCENEWIN2X1};
// The order from the opening, repeated.
constexpr SceneLines ORDER{scenetext::CUTSCENEINTRO2X1, true};

// The last line's beeps dying away, a second apart.
constexpr float BEEP_VOLUMES[] = {1.0f, 0.75f, 0.5f, 0.25f, 0.125f, 0.0625f};

// Entries are kept in time order. The repeated order's lines come ever closer: the gaps between
// them shrink from 4 s to 1.5 s.
constexpr std::array EVENTS{sceneAction(0.1, CAMERA_ALONG),   LINES.caption(2.1, 1, 3.0),
                            LINES.caption(8.1, 2, 3.0),       LINES.first(13.1, 3, 4.0, false),
                            LINES.caption(16.1, 4, 4.0),      LINES.first(21.1, 5, 3.0, false),
                            LINES.caption(26.1, 6, 4.0),      LINES.caption(31.1, 7, 4.0),
                            LINES.caption(36.1, 8, 3.0),      LINES.first(40.1, 9, 3.0, false),
                            LINES.caption(45.1, 10, 4.0),     LINES.first(50.1, 11, 4.0, true),
                            LINES.first(55.1, 12, 3.0, true), LINES.first(60.1, 13, 3.0, true),
                            LINES.first(63.1, 14, 3.0, true), sceneAction(66.1, WHISTLE),
                            sceneAction(67.1, WHISTLE),       LINES.caption(67.1, 15, 3.0),
                            LINES.first(70.1, 16, 2.0, true), LINES.first(73.1, 17, 3.0, true),
                            LINES.first(77.1, 18, 3.0, true), ORDER.first(80.1, 7, 4.0),
                            ORDER.first(84.1, 8, 3.0),        ORDER.first(87.1, 9, 3.0),
                            ORDER.first(90.1, 10, 2.0),       sceneAction(90.1, CAMERA_TO_EARTH),
                            ORDER.first(92.1, 11, 1.75),      ORDER.first(93.85, 12, 1.5),
                            LINES.caption(93.85, 19, 4.0),    ORDER.first(95.35, 14, 1.25),
                            sceneAction(96.6, BEEP + 0),      sceneAction(97.6, BEEP + 1),
                            sceneAction(98.6, BEEP + 2),      LINES.caption(99.6, 20, 5.0),
                            sceneAction(99.6, BEEP + 3),      sceneAction(100.6, BEEP + 4),
                            sceneAction(101.6, BEEP + 5),     LINES.caption(106.6, 21, 4.0),
                            sceneAction(109.6, MUSIC_FADES),  sceneEnding(113.6, SceneEvent::CLOSE)};

} // namespace

CutsceneWin2::CutsceneWin2()
{
    musicStream = findSceneMusic(L"musicWin");
    backgroundLayer->addChild(new Starfield(false));
    backgroundLayer->addChild(
        new Sun(Vector3(0.0f, 0.0f, 0.0f), 0xffffffffu, L"godcorona2:0", 2.0f, 0x80ff8000u, 1.5f));

    auto* hero = new HeroShip();
    hero->thrust.rate = HERO_THRUST_RATE;
    firstSpeaker = hero;

    earth = new Renderable();
    earth->setQuad(findSceneSkin(L"earth:0"));
    earth->position = Vector3(halfWidths(4), 0.0f, 0.0f);
    earth->setScaleUniform(EARTH_SCALE);
    earth->update();
    backgroundLayer->addChild(earth);
    // Over the Earth.
    backgroundLayer->addChild(hero);

    auto* burger = new SpaceBurgerProp();
    burger->position = Vector3(halfWidths(2.25), 0.0f, 0.0f);
    burger->update();
    backgroundLayer->addChild(burger);

    jumpCamera(halfWidths(-3), 0.0f, sceneCamera()->position.z);
}

void CutsceneWin2::tickContents(double time_, double dt_)
{
    const auto t = static_cast<float>(time_);
    // The flight branch covers t in (0, 60), so SLOWS at 50 s is tested only here, inside it.
    if (firstSpeaker && t > 0.0f && t < static_cast<float>(FLIGHT_END)) {
        // Out along a sine ease, swaying round y = -50 in a swell that dies
        // at 50.1 s, rolling with the sway.
        const float s = std::clamp(windowTime(time_, FLIGHT_START) / FLIGHT_TIME, 0.0f, 1.0f);
        // c reaches 1 at 50.1 s. At that point sin(cπ) drops the sway to 0 and (1 − c) drops the
        // roll to 0, so the hero flies level at y = −50. At 25.1 s, c = 0.5, the sway is at its
        // widest and y = −50 + 100 × cos(25.1).
        const float c = std::clamp(windowTime(time_, FLIGHT_START) / SWAY_TIME, 0.0f, 1.0f);
        firstSpeaker->position = Vector3(HERO_START_X + (HERO_END_X - HERO_START_X) * std::sin(s * HALF_PI),
                                         HERO_Y + SWAY * std::sin(c * PI) * std::cos(t), 0.0f);
        firstSpeaker->rotation.z = std::sin(t) * ROLL * (1.0f - c);
        firstSpeaker->update();
        if (firesAt(SLOWS, time_, dt_))
            firstSpeaker->thrust.setTarget(HERO_SLOW_THRUST);
    }
    if (inWindow(time_, EARTH_START, EARTH_END)) {
        // u runs from 0 to 1 over the 20 s window. The Earth slides left by two LOGICAL_HALF_WIDTH
        // from halfWidths(1) at EARTH_Y, leaving the place set in the constructor once 8.1 s is
        // reached.
        const float u = std::clamp(windowTime(time_, EARTH_START) / 20.0f, 0.0f, 1.0f);
        earth->position =
            Vector3(halfWidths(1) + static_cast<float>(-LOGICAL_HALF_WIDTH - LOGICAL_HALF_WIDTH) * u, EARTH_Y, 0.0f);
        earth->update();
    }
    if (firstSpeaker && inWindow(time_, TURN_AWAY, TURN_AWAY_END))
        firstSpeaker->heading = PI * (windowTime(time_, TURN_AWAY) * 2.0f);
    if (firstSpeaker && inWindow(time_, TURN_BACK, TURN_BACK_END))
        firstSpeaker->heading = PI + (0.0f - PI) * (windowTime(time_, TURN_BACK) * 2.0f);

    runSceneEvents(*this, EVENTS, time_, dt_, [&](int action) {
        switch (action) {
        case CAMERA_ALONG: moveCamera(halfWidths(2), 0.0f, 1, 45.0); break;
        case WHISTLE: playSound(findSceneSound(L"whistle"), 1.0f); break;
        case CAMERA_TO_EARTH: moveCamera(halfWidths(4), 0.0f, 6, 10.0); break;
        case MUSIC_FADES: endMusic(); break;
        // Every named action has its own case, so only the six beeps reach the default.
        default: playSound(findSceneSound(L"speechBeep"), BEEP_VOLUMES[action - BEEP]); break;
        }
    });
    Scene::tickContents(time_, dt_);
}
