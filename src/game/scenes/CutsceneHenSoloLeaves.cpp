/*
 * Runs the companion's farewell from one EVENTS table. The constructor places the starfield, the
 * sun, the planet, the hero and the companion, and starts the camera left of centre. Each
 * tickContents applies six SceneMotion windows to the ships. runSceneEvents then fires the 52
 * lines and the actions that move the camera, set thrust targets and play whistles. The hero gets
 * no position in the constructor; HERO_FLIES_IN sets it from 0.1 s.
 */
#include "game/scenes/CutsceneHenSoloLeaves.h"

#include "engine/core/RuntimeClass.h"
#include "engine/present/BlenderCamera.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/Starfield.h"
#include "game/scenes/HenSoloShip.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/SceneEvent.h"
#include "game/scenes/SceneMotion.h"
#include "game/scenes/SceneResource.h"
#include "game/scenes/SceneTexts.h"
#include "game/scenes/props/Sun.h"

#include <array>
#include <numbers>

OVX_DEFINE_CLASS_ID(CutsceneHenSoloLeaves, Scene, 0x46573212u)

namespace {


// The motions of the timeline.
constexpr SceneMotion HERO_FLIES_IN{0.1, 10.1};
// COMPANION_SLOWS at 15.1 lowers the companion's thrust two seconds before this glide brings it to
// 0.5 logical half widths at 17.1.
constexpr SceneMotion COMPANION_FLIES_IN{11.1, 17.1};
constexpr SceneMotion COMPANION_TURNS{121.35, 121.85};
// ENGINES_UP at 136.35 restores COMPANION_THRUST two seconds before this easeIn carries the
// companion from 0.5 to 1.5 logical half widths.
constexpr SceneMotion COMPANION_LEAVES{138.35, 141.35};
// Each of the hero's two turns opens with a WHISTLE event, at 143.35 and 145.35.
constexpr SceneMotion HERO_LOOKS_BACK{143.35, 144.35};
constexpr SceneMotion HERO_TURNS_FORWARD{145.35, 146.35};

enum Action { CAMERA_IN, HERO_SLOWS, COMPANION_SLOWS, WHISTLE, ENGINES_UP };

// During the route (texts 16 to 39), each text shows no longer than the one before it, down to
// 0.25 s, and from 94.35 a new one starts every 0.5 s. From text 40 the gaps go back to 3 to 5 s.
constexpr SceneLines LINES{scenetext::CUTSCENEHENSOLOLEAVES1};

// From 71.1 to 100.35 the companion gives the route, ever faster.
constexpr std::array EVENTS{
    sceneAction(0.1, CAMERA_IN),
    sceneAction(8.1, HERO_SLOWS),
    LINES.first(11.1, 1, 3.0),
    sceneAction(15.1, COMPANION_SLOWS),
    LINES.second(17.1, 2, 2.0),
    LINES.second(20.1, 3, 3.0),
    LINES.first(24.1, 4, 3.0),
    LINES.first(28.1, 5, 4.0),
    LINES.first(33.1, 6, 3.0),
    LINES.second(36.1, 7, 4.0),
    LINES.second(41.1, 8, 3.0),
    LINES.first(45.1, 9, 3.0),
    LINES.second(49.1, 10, 3.0),
    LINES.second(53.1, 11, 3.0),
    LINES.second(57.1, 12, 3.0),
    LINES.second(61.1, 13, 3.0),
    LINES.second(65.1, 14, 3.0),
    LINES.first(69.1, 15, 1.0),
    LINES.second(71.1, 16, 3.0),
    LINES.second(75.1, 17, 2.75),
    LINES.second(78.6, 18, 2.5),
    LINES.second(81.6, 19, 2.0),
    LINES.second(84.1, 20, 1.75),
    LINES.second(86.1, 21, 1.75),
    LINES.second(88.1, 22, 1.5),
    LINES.second(89.85, 23, 1.25),
    LINES.second(91.35, 24, 1.0),
    LINES.second(92.6, 25, 0.75),
    LINES.second(93.6, 26, 0.5),
    LINES.second(94.35, 27, 0.25),
    LINES.second(94.85, 28, 0.25),
    LINES.second(95.35, 29, 0.25),
    LINES.second(95.85, 30, 0.25),
    LINES.second(96.35, 31, 0.25),
    LINES.second(96.85, 32, 0.25),
    LINES.second(97.35, 33, 0.25),
    LINES.second(97.85, 34, 0.25),
    LINES.second(98.35, 35, 0.25),
    LINES.second(98.85, 36, 0.25),
    LINES.second(99.35, 37, 0.25),
    LINES.second(99.85, 38, 0.25),
    LINES.second(100.35, 39, 0.25),
    LINES.second(103.35, 40, 3.0),
    LINES.second(107.35, 41, 4.0),
    LINES.second(112.35, 42, 2.0),
    LINES.first(115.35, 43, 2.0),
    LINES.second(118.35, 44, 2.0),
    LINES.second(121.35, 45, 2.0),
    sceneAction(121.35, WHISTLE),
    LINES.first(123.35, 46, 1.0),
    LINES.first(125.35, 47, 2.0),
    LINES.second(128.35, 48, 3.0),
    LINES.second(132.35, 49, 3.0),
    LINES.second(136.35, 50, 3.0),
    sceneAction(136.35, ENGINES_UP),
    sceneAction(143.35, WHISTLE),
    sceneAction(145.35, WHISTLE),
    LINES.first(148.35, 51, 2.0),
    LINES.first(151.35, 52, 2.0),
    sceneEnding(154.35, SceneEvent::FADE_SCREEN),
    sceneEnding(156.35, SceneEvent::CLOSE),
};

} // namespace

CutsceneHenSoloLeaves::CutsceneHenSoloLeaves()
{
    musicStream = findSceneMusic(L"musicTheme");
    backgroundLayer->addChild(new Starfield(false));
    backgroundLayer->addChild(new Sun(Vector3(halfWidths(-1), static_cast<float>(LOGICAL_HALF_HEIGHT / 2 + 50), 0.0f),
                                      0xffffffffu, L"godcorona2:0", 1.5f, 0x80ff8000u, 1.0f));
    auto* planet = new Renderable();
    planet->setQuad(findSceneSkin(L"planets:0"));
    planet->position = Vector3(halfWidths(0.8), halfHeights(-0.6), 0.0f);
    planet->update();
    backgroundLayer->addChild(planet);

    auto* heroShip = new HeroShip();
    heroShip->thrust.rate = EASED_THRUST_RATE;
    heroShip->thrust.setValue(1.0f);
    backgroundLayer->addChild(heroShip);
    firstSpeaker = heroShip;

    auto* companionShip = new HenSoloShip();
    companionShip->thrust.setValue(COMPANION_THRUST);
    companionShip->thrust.rate = EASED_THRUST_RATE;
    companionShip->position = Vector3(halfWidths(3), halfHeights(-0.5), 0.0f);
    // Heading pi is the companion's pose while it talks; COMPANION_TURNS takes it back to 0 before
    // it leaves towards +x.
    companionShip->heading = static_cast<float>(std::numbers::pi);
    companionShip->update();
    backgroundLayer->addChild(companionShip);
    secondSpeaker = companionShip;

    // The camera starts at halfWidths(-3); CAMERA_IN pans it to 0 over 10 s while the hero flies
    // in from -5 logical half widths to 0.
    jumpCamera(halfWidths(-3), 0.0f, sceneCamera()->position.z);
}

void CutsceneHenSoloLeaves::tickContents(double time_, double dt_)
{
    CutsceneShip* heroShip = firstSpeaker;
    CutsceneShip* companionShip = secondSpeaker;
    if (HERO_FLIES_IN.runsAt(time_)) {
        const double e = SceneMotion::easeOut(HERO_FLIES_IN.progress(time_));
        // easeOut glides the hero to 0 by 10.1, and HERO_SLOWS lowers its thrust at 8.1, near the
        // end of the glide.
        heroShip->position = Vector3(SceneMotion::between(-5 * LOGICAL_HALF_WIDTH, 0, e), 0.0f, 0.0f);
    }
    if (COMPANION_FLIES_IN.runsAt(time_)) {
        const double e = SceneMotion::easeOut(COMPANION_FLIES_IN.progress(time_));
        // Only x is eased; y is set to 0 from the first tick of the window.
        companionShip->position =
            Vector3(SceneMotion::between(3 * LOGICAL_HALF_WIDTH, 0.5 * LOGICAL_HALF_WIDTH, e), 0.0f, 0.0f);
    }
    if (COMPANION_TURNS.runsAt(time_))
        companionShip->heading = COMPANION_TURNS.turnBackToZero(time_, 2.0);
    if (COMPANION_LEAVES.runsAt(time_)) {
        const double e = SceneMotion::easeIn(COMPANION_LEAVES.progress(time_));
        companionShip->position =
            Vector3(SceneMotion::between(0.5 * LOGICAL_HALF_WIDTH, 1.5 * LOGICAL_HALF_WIDTH, e), 0.0f, 0.0f);
    }
    if (HERO_LOOKS_BACK.runsAt(time_))
        heroShip->heading = HERO_LOOKS_BACK.turnFromZero(time_);
    if (HERO_TURNS_FORWARD.runsAt(time_))
        heroShip->heading = HERO_TURNS_FORWARD.turnBackToZero(time_);

    runSceneEvents(*this, EVENTS, time_, dt_, [&](int action) {
        switch (action) {
        case CAMERA_IN: moveCamera(0.0f, 0.0f, 3, 10.0); break;
        case HERO_SLOWS: heroShip->thrust.setTarget(SLOW_THRUST); break;
        case COMPANION_SLOWS:
            companionShip->thrust.setTarget(SLOW_THRUST);
            moveCamera(halfWidths(0.25), 0.0f, 6, 2.0);
            break;
        case WHISTLE: playSound(findSceneSound(L"whistle"), 1.0f); break;
        case ENGINES_UP: companionShip->thrust.setTarget(COMPANION_THRUST); break;
        }
    });
    // The base tick runs after the ships are posed and the events have fired.
    Scene::tickContents(time_, dt_);
}
