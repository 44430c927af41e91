/*
 * Plays the parting scene as one timeline over the star map's theme, which keeps playing. The
 * constructor places a starfield, a white sun, the hero's ship low in the centre, the companion's
 * ship three half-widths to the left and the crab's wreck to the right. Each tick sets the wreck's
 * drift, the companion's arrival and departure and both ships' turns from fixed windows, then runs
 * the EVENTS rows (lines, thrust actions, fade, and close at 75 s), then Scene::tickContents. Both
 * ships are reached again through firstSpeaker and secondSpeaker.
 */
#include "game/scenes/CutsceneSplitUp.h"

#include "engine/core/RuntimeClass.h"
#include "engine/present/Renderable.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/effects/Starfield.h"
#include "game/scenes/HenSoloShip.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/SceneAngles.h"
#include "game/scenes/SceneEvent.h"
#include "game/scenes/SceneMotion.h"
#include "game/scenes/SceneResource.h"
#include "game/scenes/SceneTexts.h"
#include "game/scenes/props/Sun.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

OVX_DEFINE_CLASS_ID(CutsceneSplitUp, Scene, 0x3527928bu)

namespace {

using namespace sceneangle;

// 7 pi/8 as the float pi - pi/8.
constexpr float SEVEN_EIGHTHS_PI = PI - EIGHTH_PI;

// The wreck drifts for 60 s. The hero faces the companion by 29.5 s, and at 68 s both turn away as
// the companion's departure and thrust begin, two seconds before the hero's.
constexpr SceneMotion WRECK_DRIFTS{2.0, 62.0};
constexpr SceneMotion COMPANION_FLIES_IN{9.0, 22.0};
// Over this half second the hero's heading climbs by 2 × 7π/8 per second, from π/8 towards π. At
// 29.25 s, for example, it is π/8 + 7π/16 = 9π/16.
constexpr SceneMotion HERO_TURNS_TO_HIM{29.0, 29.5};
constexpr SceneMotion COMPANION_TURNS_BACK{67.0, 68.0};
constexpr SceneMotion COMPANION_LEAVES{68.0, 73.0};
constexpr SceneMotion HERO_TURNS_AWAY{68.0, 70.0};
constexpr SceneMotion HERO_LEAVES{70.0, 75.0};

enum Action { COMPANION_SLOWS, COMPANION_ENGINES, HERO_ENGINES };

constexpr SceneLines LINES{scenetext::CUTSCENESPLITUP1};

constexpr std::array EVENTS{
    LINES.first(6.0, 1, 2.0),
    LINES.first(9.0, 2, 3.0),
    LINES.first(13.0, 3, 4.0),
    LINES.first(18.0, 4, 3.0),
    sceneAction(20.0, COMPANION_SLOWS),
    LINES.second(22.0, 5, 2.0),
    LINES.second(25.0, 6, 3.0),
    LINES.first(30.0, 7, 2.0),
    LINES.second(33.0, 8, 4.0),
    LINES.second(38.0, 9, 3.0),
    LINES.second(42.0, 10, 4.0),
    LINES.second(47.0, 11, 3.0),
    LINES.second(51.0, 12, 3.0),
    LINES.second(55.0, 13, 2.0),
    LINES.second(59.0, 14, 4.0),
    LINES.first(64.0, 15, 2.0),
    sceneAction(68.0, COMPANION_ENGINES),
    sceneAction(70.0, HERO_ENGINES),
    sceneEnding(73.0, SceneEvent::FADE_OUT),
    sceneEnding(75.0, SceneEvent::CLOSE),
};

} // namespace

CutsceneSplitUp::CutsceneSplitUp()
{
    backgroundLayer->addChild(new Starfield(false));
    backgroundLayer->addChild(new Sun(Vector3(halfWidths(-1), static_cast<float>(LOGICAL_HALF_HEIGHT / 2 + 50), 0.0f),
                                      0xffffffffu, L"godcorona2:0", 2.0f, 0x80ff4000u, 1.5f));

    auto* heroShip = new HeroShip();
    heroShip->thrust.rate = EASED_THRUST_RATE;
    heroShip->thrust.setValue(SLOW_THRUST);
    heroShip->position = Vector3(0.0f, halfHeights(-0.5), 0.0f);
    // The hero starts facing π/8, the same direction he finally leaves along in HERO_LEAVES.
    heroShip->heading = EIGHTH_PI;
    heroShip->update();
    backgroundLayer->addChild(heroShip);
    firstSpeaker = heroShip;

    auto* companionShip = new HenSoloShip();
    companionShip->thrust.setValue(COMPANION_THRUST);
    companionShip->thrust.rate = EASED_THRUST_RATE;
    companionShip->position = Vector3(halfWidths(-3), halfHeights(-0.5), 0.0f);
    companionShip->update();
    backgroundLayer->addChild(companionShip);
    secondSpeaker = companionShip;

    crabWreck = new Renderable();
    crabWreck->setQuad(findSceneSkin(L"crabWreck:0"));
    crabWreck->position = Vector3(halfWidths(2), 0.0f, 0.0f);
    crabWreck->update();
    addChild(crabWreck);
}

void CutsceneSplitUp::tickContents(double time_, double dt_)
{
    CutsceneShip* heroShip = firstSpeaker;
    CutsceneShip* companionShip = secondSpeaker;
    const float lowY = halfHeights(-0.5);
    if (WRECK_DRIFTS.runsAt(time_)) {
        // p is clamped to 0..1 for the position only; the scale below uses the unclamped u. Across
        // the drift the wreck goes from 1.1 half-widths right at mid-height to half a half-width
        // left and 1.2 half-heights up.
        const double u = (time_ - WRECK_DRIFTS.start) / (WRECK_DRIFTS.end - WRECK_DRIFTS.start);
        const double p = std::clamp(u, 0.0, 1.0);
        crabWreck->position = Vector3(SceneMotion::between(1.1 * LOGICAL_HALF_WIDTH, -0.5 * LOGICAL_HALF_WIDTH, p),
                                      SceneMotion::between(0.0, 1.2 * LOGICAL_HALF_HEIGHT, p), 0.0f);
        crabWreck->rotation.z = static_cast<float>(time_);
        // The scale starts at 1.25. With an ease that reaches 1 at the end, it finishes at 1.25 −
        // 0.75 = 0.5.
        const auto s = static_cast<float>(1.25 - 0.75 * SceneMotion::easeOut(u));
        crabWreck->scale = Vector3(s, s, s);
        crabWreck->update();
    }
    if (COMPANION_FLIES_IN.runsAt(time_)) {
        const double e = SceneMotion::easeOut(COMPANION_FLIES_IN.progress(time_));
        companionShip->position =
            Vector3(SceneMotion::between(-3 * LOGICAL_HALF_WIDTH, -0.5 * LOGICAL_HALF_WIDTH, e), lowY, 0.0f);
    }
    // The turns in single precision: the last tick inside stops short of the
    // end, which is never forced, and the first starts where the turn does.
    if (inWindow(time_, HERO_TURNS_TO_HIM.start, HERO_TURNS_TO_HIM.end))
        heroShip->heading = EIGHTH_PI + windowTime(time_, HERO_TURNS_TO_HIM.start) * 2.0f * SEVEN_EIGHTHS_PI;
    // From 67 to 68 s the companion's heading climbs from 0 to π, turning him round towards the
    // left, where he then leaves.
    if (inWindow(time_, COMPANION_TURNS_BACK.start, COMPANION_TURNS_BACK.end))
        companionShip->heading = PI * windowTime(time_, COMPANION_TURNS_BACK.start);
    if (COMPANION_LEAVES.runsAt(time_)) {
        const double e = SceneMotion::easeIn(COMPANION_LEAVES.progress(time_));
        companionShip->position =
            Vector3(SceneMotion::between(-0.5 * LOGICAL_HALF_WIDTH, -1.2 * LOGICAL_HALF_WIDTH, e), lowY, 0.0f);
    }
    // Over two seconds the heading falls by 7π/16 per second, from π back towards π/8. At 69 s,
    // for example, it is 9π/16, ready for the straight departure.
    if (inWindow(time_, HERO_TURNS_AWAY.start, HERO_TURNS_AWAY.end))
        heroShip->heading = PI - windowTime(time_, HERO_TURNS_AWAY.start) * 0.5f * SEVEN_EIGHTHS_PI;
    if (HERO_LEAVES.runsAt(time_)) {
        const double e = SceneMotion::easeIn(HERO_LEAVES.progress(time_));
        const double far = 2.0 * LOGICAL_HALF_WIDTH;
        // The hero leaves along the unit vector at angle π/8, scaled to two half-widths, which
        // matches his final heading.
        const auto c = static_cast<float>(std::cos(std::numbers::pi / 8.0));
        const auto s = static_cast<float>(std::sin(std::numbers::pi / 8.0));
        heroShip->position = Vector3(SceneMotion::between(0.0, far * c, e),
                                     SceneMotion::between(lowY, lowY + far * s, e), 0.0f);
    }

    runSceneEvents(*this, EVENTS, time_, dt_, [&](int action) {
        switch (action) {
        // Setting SLOW_THRUST at 20 s lets the thrust come down before the fly-in ends at 22 s.
        // COMPANION_ENGINES raises it again as he leaves.
        case COMPANION_SLOWS: companionShip->thrust.setTarget(SLOW_THRUST); break;
        case COMPANION_ENGINES: companionShip->thrust.setTarget(COMPANION_THRUST); break;
        case HERO_ENGINES: heroShip->thrust.setTarget(1.0f); break;
        }
    });
    Scene::tickContents(time_, dt_);
}
