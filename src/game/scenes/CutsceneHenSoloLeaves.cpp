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

OVX_DEFINE_CLASS_ID(CutsceneHenSoloLeaves, Scene, 0x46573212u)

namespace {

constexpr int HALF_W = LOGICAL_WIDTH / 2;
constexpr int HALF_H = LOGICAL_HEIGHT / 2;
constexpr double PI = 3.141592653589793;

constexpr float THRUST_RATE = 0.5f; // a change takes 2 s
constexpr float SLOW_THRUST = 0.25f;
constexpr float COMPANION_THRUST = 0.5f;

// The motions of the timeline.
constexpr SceneMotion HERO_FLIES_IN{0.1, 10.1};
constexpr SceneMotion COMPANION_FLIES_IN{11.1, 17.1};
constexpr SceneMotion COMPANION_TURNS{121.35, 121.85};
constexpr SceneMotion COMPANION_LEAVES{138.35, 141.35};
constexpr SceneMotion HERO_LOOKS_BACK{143.35, 144.35};
constexpr SceneMotion HERO_TURNS_FORWARD{145.35, 146.35};

enum Action { CAMERA_IN, HERO_SLOWS, COMPANION_SLOWS, WHISTLE, ENGINES_UP, FADE, CLOSE };

constexpr SceneEvent hero(double at, int line, double duration)
{
    return {at, SceneEvent::FIRST_SAYS, scenetext::CUTSCENEHENSOLOLEAVES1 + line - 1, duration, false};
}
constexpr SceneEvent companion(double at, int line, double duration)
{
    return {at, SceneEvent::SECOND_SAYS, scenetext::CUTSCENEHENSOLOLEAVES1 + line - 1, duration, false};
}
constexpr SceneEvent act(double at, Action a)
{
    return {at, SceneEvent::ACTION, a, 0.0, false};
}

// From 71.1 to 100.35 the companion gives the route, ever faster.
constexpr std::array EVENTS{
    act(0.1, CAMERA_IN),
    act(8.1, HERO_SLOWS),
    hero(11.1, 1, 3.0),
    act(15.1, COMPANION_SLOWS),
    companion(17.1, 2, 2.0),
    companion(20.1, 3, 3.0),
    hero(24.1, 4, 3.0),
    hero(28.1, 5, 4.0),
    hero(33.1, 6, 3.0),
    companion(36.1, 7, 4.0),
    companion(41.1, 8, 3.0),
    hero(45.1, 9, 3.0),
    companion(49.1, 10, 3.0),
    companion(53.1, 11, 3.0),
    companion(57.1, 12, 3.0),
    companion(61.1, 13, 3.0),
    companion(65.1, 14, 3.0),
    hero(69.1, 15, 1.0),
    companion(71.1, 16, 3.0),
    companion(75.1, 17, 2.75),
    companion(78.6, 18, 2.5),
    companion(81.6, 19, 2.0),
    companion(84.1, 20, 1.75),
    companion(86.1, 21, 1.75),
    companion(88.1, 22, 1.5),
    companion(89.85, 23, 1.25),
    companion(91.35, 24, 1.0),
    companion(92.6, 25, 0.75),
    companion(93.6, 26, 0.5),
    companion(94.35, 27, 0.25),
    companion(94.85, 28, 0.25),
    companion(95.35, 29, 0.25),
    companion(95.85, 30, 0.25),
    companion(96.35, 31, 0.25),
    companion(96.85, 32, 0.25),
    companion(97.35, 33, 0.25),
    companion(97.85, 34, 0.25),
    companion(98.35, 35, 0.25),
    companion(98.85, 36, 0.25),
    companion(99.35, 37, 0.25),
    companion(99.85, 38, 0.25),
    companion(100.35, 39, 0.25),
    companion(103.35, 40, 3.0),
    companion(107.35, 41, 4.0),
    companion(112.35, 42, 2.0),
    hero(115.35, 43, 2.0),
    companion(118.35, 44, 2.0),
    companion(121.35, 45, 2.0),
    act(121.35, WHISTLE),
    hero(123.35, 46, 1.0),
    hero(125.35, 47, 2.0),
    companion(128.35, 48, 3.0),
    companion(132.35, 49, 3.0),
    companion(136.35, 50, 3.0),
    act(136.35, ENGINES_UP),
    act(143.35, WHISTLE),
    act(145.35, WHISTLE),
    hero(148.35, 51, 2.0),
    hero(151.35, 52, 2.0),
    act(154.35, FADE),
    act(156.35, CLOSE),
};

} // namespace

CutsceneHenSoloLeaves::CutsceneHenSoloLeaves()
{
    musicStream = findSceneMusic(L"musicTheme");
    backgroundLayer->addChild(new Starfield(false));
    backgroundLayer->addChild(new Sun(Vector3(static_cast<float>(-HALF_W), static_cast<float>(HALF_H / 2 + 50), 0.0f),
                                      0xffffffffu, L"godcorona2:0", 1.5f, 0x80ff8000u, 1.0f));
    auto* planet = new Renderable();
    planet->setQuad(findSceneSkin(L"planets:0"));
    planet->position = Vector3(static_cast<float>(0.8 * HALF_W), static_cast<float>(-0.6 * HALF_H), 0.0f);
    planet->update();
    backgroundLayer->addChild(planet);

    auto* heroShip = new HeroShip();
    heroShip->thrust.rate = THRUST_RATE;
    heroShip->thrust.setValue(1.0f);
    backgroundLayer->addChild(heroShip);
    firstSpeaker = heroShip;

    auto* companionShip = new HenSoloShip();
    companionShip->thrust.setValue(COMPANION_THRUST);
    companionShip->thrust.rate = THRUST_RATE;
    companionShip->position = Vector3(static_cast<float>(3 * HALF_W), static_cast<float>(-(HALF_H / 2)), 0.0f);
    companionShip->heading = static_cast<float>(PI);
    companionShip->update();
    backgroundLayer->addChild(companionShip);
    secondSpeaker = companionShip;

    jumpCamera(static_cast<float>(-3 * HALF_W), 0.0f, sceneCamera()->position.z);
}

void CutsceneHenSoloLeaves::tickContents(double time_, double dt_)
{
    CutsceneShip* heroShip = firstSpeaker;
    CutsceneShip* companionShip = secondSpeaker;
    if (HERO_FLIES_IN.runsAt(time_)) {
        const double e = SceneMotion::easeOut(HERO_FLIES_IN.progress(time_));
        heroShip->position = Vector3(SceneMotion::between(-5 * HALF_W, 0, e), 0.0f, 0.0f);
    }
    if (COMPANION_FLIES_IN.runsAt(time_)) {
        const double e = SceneMotion::easeOut(COMPANION_FLIES_IN.progress(time_));
        companionShip->position = Vector3(SceneMotion::between(3 * HALF_W, 0.5 * HALF_W, e), 0.0f, 0.0f);
    }
    if (COMPANION_TURNS.runsAt(time_))
        companionShip->heading = static_cast<float>(PI + (0.0 - PI) * ((time_ - COMPANION_TURNS.start) * 2.0));
    if (COMPANION_LEAVES.runsAt(time_)) {
        const double e = SceneMotion::easeIn(COMPANION_LEAVES.progress(time_));
        companionShip->position = Vector3(SceneMotion::between(0.5 * HALF_W, 1.5 * HALF_W, e), 0.0f, 0.0f);
    }
    if (HERO_LOOKS_BACK.runsAt(time_))
        heroShip->heading = static_cast<float>(PI * (time_ - HERO_LOOKS_BACK.start));
    if (HERO_TURNS_FORWARD.runsAt(time_))
        heroShip->heading = static_cast<float>(PI + (0.0 - PI) * (time_ - HERO_TURNS_FORWARD.start));

    runSceneEvents(*this, EVENTS, time_, dt_, [&](int action) {
        switch (action) {
        case CAMERA_IN: moveCamera(0.0f, 0.0f, 3, 10.0); break;
        case HERO_SLOWS: heroShip->thrust.setTarget(SLOW_THRUST); break;
        case COMPANION_SLOWS:
            companionShip->thrust.setTarget(SLOW_THRUST);
            moveCamera(static_cast<float>(0.25 * HALF_W), 0.0f, 6, 2.0);
            break;
        case WHISTLE: playSound(findSceneSound(L"whistle"), 1.0f); break;
        case ENGINES_UP: companionShip->thrust.setTarget(COMPANION_THRUST); break;
        case FADE: fadeScreen(1.0f); break;
        case CLOSE: bFinished = 1; break;
        }
    });
    Scene::tickContents(time_, dt_);
}
