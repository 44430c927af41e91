/*
 * Times the exit from the black hole directly instead of through one event table. tickContents
 * checks each instant with firesAt and each span with a SceneWindow or inWindow. It plays the
 * dialogue in three groups through runSceneLines, and fadeOutAndClose ends the scene. The
 * constructor sets up the green starfield, the hole, the hero and the sputnik. The sputnik waits
 * at halfWidths(-4) until SPUTNIK_DRIFTS moves it.
 */
#include "game/scenes/CutsceneExitBlackHole.h"

#include "engine/core/RuntimeClass.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/InterpolatedValue.h"
#include "engine/present/Renderable.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/Starfield.h"
#include "game/objects/glow/EnergyPull.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/SceneAngles.h"
#include "game/scenes/SceneEvent.h"
#include "game/scenes/SceneMotion.h"
#include "game/scenes/SceneResource.h"
#include "game/scenes/SceneTexts.h"

#include <array>

OVX_DEFINE_CLASS_ID(CutsceneExitBlackHole, Scene, 0x6b4d6619u)

namespace {

using namespace sceneangle;

constexpr int GREEN_STARS = 2;
constexpr double RUMBLE_FADE_IN = 1.0;  // seconds
constexpr double RUMBLE_FADE_OUT = 3.0; // seconds
constexpr float THROWN_OUT_TURNS = 20.0f * PI; // radians, ten turns
constexpr int CAMERA_EASING = 6;               // sine in-out

// Event and window times, scene seconds.
constexpr double RUMBLE = 0.1;
// THROWN_OUT runs 5 s from 3.1 and its third value equals that span, just as SPUTNIK_DRIFTS's 15
// equals 43.1 minus 28.1.
constexpr SceneWindow THROWN_OUT{3.1, 8.1, 5.0f};
constexpr double SLOWS = 4.1;
constexpr double LOOK_BACK = 12.1, LOOK_BACK_END = 12.6;
constexpr double LOOK_FORWARD = 13.1, LOOK_FORWARD_END = 13.6;
constexpr double PAN_ON = 28.1;
constexpr SceneWindow SPUTNIK_DRIFTS{28.1, 43.1, 15.0f};
constexpr double FADE_OUT = 45.1;
constexpr double CLOSE = 47.1;

constexpr SceneLines LINES{scenetext::CUTSCENEEXITBLACKHOLE1};
constexpr std::array BEFORE_THE_LOOK_ROUND{LINES.first(9.1, 1, 2.0)};
constexpr std::array AFTER_THE_LOOK_ROUND{LINES.first(15.1, 2, 2.0), LINES.first(18.1, 3, 2.0),
                                          LINES.first(21.1, 4, 3.0), LINES.first(26.1, 5, 2.0)};
constexpr std::array CAPTIONS{LINES.caption(36.1, 6, 2.0), LINES.caption(39.1, 7, 4.0)};

} // namespace

CutsceneExitBlackHole::CutsceneExitBlackHole()
{
    auto* stars = new Starfield(false);
    stars->setStyle(GREEN_STARS);
    backgroundLayer->addChild(stars);
    // The black hole.
    backgroundLayer->addChild(new EnergyPull(Vector3(0.0f, 0.0f, 0.0f), 2, 1.0, 10.0, 6.0f));

    auto* ship = new HeroShip();
    ship->thrust.setValue(1.0f);
    ship->thrust.rate = EASED_THRUST_RATE;
    ship->position = Vector3(halfWidths(-4), 0.0f, 0.0f);
    ship->update();
    backgroundLayer->addChild(ship);
    firstSpeaker = ship;

    sputnik = new Renderable();
    sputnik->setQuad(findSceneSkin(L"sputnik:0"));
    sputnik->position = Vector3(halfWidths(-4), 0.0f, 0.0f);
    sputnik->update();
    backgroundLayer->addChild(sputnik);

    // The black hole at the view's left edge.
    jumpCamera(halfWidths(1), 0.0f, sceneCamera()->position.z);
}

// The emitter, a member, fades the rumble as it goes.
CutsceneExitBlackHole::~CutsceneExitBlackHole() = default;

void CutsceneExitBlackHole::tickContents(double time_, double dt_)
{
    CutsceneShip* ship = firstSpeaker;

    if (firesAt(RUMBLE, time_, dt_))
        rumble.play(findSceneSound(L"rumble"), Vector3(0.0f, 0.0f, 0.0f), 1.0f, 1.0f, RUMBLE_FADE_IN);
    if (THROWN_OUT.runsAt(time_)) {
        const float u = THROWN_OUT.share(time_);
        // With u = 0.5, left is 0.5, so x is halfWidths(3) times 0.75, the scale is 0.75 and the
        // heading is -10 pi; as u goes from 0 to 1, the ship unwinds from -20 pi to 0.
        const float left = 1.0f - SceneWindow::clamp01(u);
        ship->position = Vector3(halfWidths(3) * (1.0f - left * left), 0.0f, 0.0f);
        ship->setScaleUniform(1.0f - (1.0f - u) * (1.0f - u)); // updates the position too
        ship->heading = -THROWN_OUT_TURNS * (1.0f - u);
    }
    if (firesAt(SLOWS, time_, dt_)) {
        ship->thrust.setTarget(SLOW_THRUST); // at the rate it has: a linear fall over 2 s
        moveCamera(halfWidths(3), 0.0f, CAMERA_EASING, 3.0);
        rumble.stop(RUMBLE_FADE_OUT);
    }
    runSceneLines(*this, BEFORE_THE_LOOK_ROUND, time_, dt_);
    if (firesAt(LOOK_BACK, time_, dt_))
        playSound(findSceneSound(L"whistle"), 1.0f);
    if (inWindow(time_, LOOK_BACK, LOOK_BACK_END))
        ship->heading = PI * (2.0f * windowTime(time_, LOOK_BACK));
    if (firesAt(LOOK_FORWARD, time_, dt_))
        playSound(findSceneSound(L"whistle"), 1.0f);
    if (inWindow(time_, LOOK_FORWARD, LOOK_FORWARD_END))
        ship->heading = PI - PI * (2.0f * windowTime(time_, LOOK_FORWARD));
    runSceneLines(*this, AFTER_THE_LOOK_ROUND, time_, dt_);
    if (firesAt(PAN_ON, time_, dt_))
        moveCamera(halfWidths(3.5), 0.0f, CAMERA_EASING, 3.0);
    if (SPUTNIK_DRIFTS.runsAt(time_)) {
        // The position uses the clamped share, but the rotation and scale use u itself: at u = 0.5
        // the sputnik is midway along its path, turned PI/2 and at scale 0.75.
        const float u = SPUTNIK_DRIFTS.share(time_);
        const float c = SceneWindow::clamp01(u);
        const auto fromX = halfWidths(4.5);
        const auto toX = halfWidths(3);
        const auto fromY = halfHeights(-1);
        const auto toY = halfHeights(1.2);
        sputnik->position = Vector3(fromX + (toX - fromX) * c, fromY + (toY - fromY) * c, 0.0f);
        sputnik->rotation.z = PI * u;
        sputnik->setScaleUniform(1.0f - 0.5f * u); // updates the rest too
    }
    runSceneLines(*this, CAPTIONS, time_, dt_);
    // The fade starts at 45.1 and the scene closes at 47.1, after the last caption has run out at
    // 43.1.
    fadeOutAndClose(FADE_OUT, CLOSE, time_, dt_);
    // The base tick runs last, after every pose above is set for this tick.
    Scene::tickContents(time_, dt_);
}
