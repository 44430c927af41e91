/*
 * Stages the arrival. The constructor adds the starfield, a planet at two half-widths, the swarm's
 * node and then the hero at minus four half-widths, so the swarm is drawn over the planet and
 * under the ship. Each tick runs its event rows in three batches, with the ship's grow-out and the
 * swarm step placed between them, so one tick handles rows and windows in time order. The action
 * lambda turns the two action ids into camera moves.
 */
#include "game/scenes/CutsceneReturnToChickenGalaxy.h"

#include "engine/core/RuntimeClass.h"
#include "engine/present/EffectSupport.h"
#include "engine/present/InterpolatedValue.h"
#include "engine/present/Renderable.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/effects/Starfield.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/PortalFlight.h"
#include "game/scenes/SceneEvent.h"
#include "game/scenes/SceneResource.h"
#include "game/scenes/SceneTexts.h"

#include <array>
#include <cmath>
#include <numbers>

OVX_DEFINE_CLASS_ID(CutsceneReturnToChickenGalaxy, Scene, 0x1d811118u)

namespace {


constexpr float ARRIVAL_THRUST = 0.25f;
constexpr int CAMERA_EASING = 6; // sine in-out
constexpr double TUMBLE_START = 2.1, TUMBLE_END = 5.1;
constexpr float TUMBLE_LENGTH = 3.0f; // seconds
constexpr double SWARM_START = 35.1, SWARM_END = 50.1;
constexpr float SWARM_LOUDNESS_TIME = 15.0f; // seconds to full loudness

enum Action { CAMERA_DRIFTS, CAMERA_ON };

constexpr SceneLines LINES{scenetext::CUTSCENERETURNTOCHICKENGALAXY1};

// The rows in time order, split where a window's row stands between them.
constexpr std::array BEFORE_THE_TUMBLE{sceneAction(2.1, CAMERA_DRIFTS)};
constexpr std::array BEFORE_THE_SWARM{
    LINES.first(5.1, 1, 2.0),    sceneAction(5.1, CAMERA_ON), LINES.first(8.1, 2, 3.0),
    LINES.first(11.1, 3, 3.0),   LINES.first(15.1, 4, 3.0),   LINES.caption(19.1, 5, 2.0),
    LINES.caption(22.1, 6, 3.0), LINES.caption(26.1, 7, 3.0), LINES.caption(30.1, 8, 4.0)};
constexpr std::array AFTER_THE_SWARM_STARTS{LINES.first(43.1, 9, 3.0), sceneEnding(47.1, SceneEvent::FADE_OUT),
                                            sceneEnding(48.1, SceneEvent::CLOSE)};

} // namespace

CutsceneReturnToChickenGalaxy::CutsceneReturnToChickenGalaxy()
    : swarm(CHICKENS_PER_BATCH, [this] { return batchPoint(); })
{
    backgroundLayer->addChild(new Starfield(false));

    auto* planet = new Renderable();
    planet->setQuad(findSceneSkin(L"planets:2"));
    planet->position = Vector3(halfWidths(2), 0.0f, 0.0f);
    planet->update();
    backgroundLayer->addChild(planet);

    swarm.node = new OvxBase();
    backgroundLayer->addChild(swarm.node);

    auto* ship = new HeroShip();
    ship->thrust.setValue(ARRIVAL_THRUST); // at the default rate
    ship->position = Vector3(halfWidths(-4), 0.0f, 0.0f);
    ship->update();
    backgroundLayer->addChild(ship);
    firstSpeaker = ship;
}

Vector3 CutsceneReturnToChickenGalaxy::batchPoint() const
{
    // Because the distance is a uniform fraction of BATCH_RADIUS, points bunch towards the centre.
    // For example, angle pi with fraction 0.5 gives a point 25 units left of centre.
    const double a = 2 * std::numbers::pi * effectRandomFraction();
    const double d = BATCH_RADIUS * effectRandomFraction();
    return Vector3(static_cast<float>(2 * LOGICAL_HALF_WIDTH + std::cos(a) * d), static_cast<float>(std::sin(a) * d),
                   0.0f);
}

void CutsceneReturnToChickenGalaxy::tickContents(double time_, double dt_)
{
    // CAMERA_DRIFTS and CAMERA_ON are the only ids the rows use, and each becomes a three-second
    // eased camera move.
    auto action = [&](int a) {
        switch (a) {
        case CAMERA_DRIFTS: moveCamera(halfWidths(0.5), 0.0f, CAMERA_EASING, 3.0); break;
        case CAMERA_ON: moveCamera(halfWidths(1.5), 0.0f, CAMERA_EASING, 3.0); break;
        }
    };
    runSceneEvents(*this, BEFORE_THE_TUMBLE, time_, dt_, action);
    // Called every tick, this moves the ship during 2.1–5.1 s from -1.1 to 1 half-width with the
    // squared spin.
    PortalFlight::growOutOf(firstSpeaker, time_, TUMBLE_START, TUMBLE_END, TUMBLE_LENGTH,
                            Vector3(halfWidths(-1.1), 0.0f, 0.0f),
                            Vector3(halfWidths(1), 0.0f, 0.0f), PortalFlight::SpinOut::SQUARED);
    runSceneEvents(*this, BEFORE_THE_SWARM, time_, dt_, action);
    // The loudness fraction reaches 1 at 50.1 s, the window's end. At 42.6 s it is 0.5.
    if (inWindow(time_, SWARM_START, SWARM_END) && firstSpeaker)
        swarm.step(dt_, windowTime(time_, SWARM_START) / SWARM_LOUDNESS_TIME, firstSpeaker->position);
    // These rows fall after the swarm starts, so they run after its step.
    runSceneEvents(*this, AFTER_THE_SWARM_STARTS, time_, dt_, action);
    Scene::tickContents(time_, dt_);
}
