/*
 * Plays the long talk with the companion. The constructor adds a star field, two suns, the hero at
 * slow thrust and the companion three half-widths to the left. Each tick first moves the ships
 * through fixed SceneMotion windows: the companion's eased arrival, the hero's two half-turns and
 * both eased departures. It then runs the EVENTS table, whose lines alternate between firstSpeaker
 * and secondSpeaker. The lambda turns the table's action numbers into thrust changes, sounds, a
 * camera move and two standing bubbles. The scene fades at 140 s and closes at 142 s.
 */
#include "game/scenes/CutsceneWingman.h"

#include "engine/core/RuntimeClass.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/Starfield.h"
#include "game/scenes/HenSoloShip.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/SceneAngles.h"
#include "game/scenes/SceneEvent.h"
#include "game/scenes/SceneMotion.h"
#include "game/scenes/SceneResource.h"
#include "game/scenes/SceneTexts.h"
#include "game/scenes/props/Sun.h"

#include <array>

OVX_DEFINE_CLASS_ID(CutsceneWingman, Scene, 0x58df652bu)

namespace {

using namespace sceneangle;

constexpr int CAMERA_SINE_IN_OUT = 6;

// The arrival ends 2 s after the companion slows at 5 s. It ends at −0.5 half-widths, the place
// COMPANION_LEAVES starts from.
constexpr SceneMotion COMPANION_FLIES_IN{2.0, 7.0};
constexpr SceneMotion HERO_TURNS_TO_HIM{9.0, 9.5};
constexpr SceneMotion HERO_TURNS_FORWARD{129.0, 130.0};
// The hero leaves a second before the companion. Each ends 2.5 half-widths to the right, the hero
// starting from 0.
constexpr SceneMotion HERO_LEAVES{130.0, 133.0};
constexpr SceneMotion COMPANION_LEAVES{131.0, 134.0};

enum Action { COMPANION_SLOWS, WHISTLE, CAMERA_OVER, HERO_ENGINES, COMPANION_ENGINES, HERO_STANDS, COMPANION_STANDS };

// The companion's bubbles open to his upper left.
constexpr SceneLines LINES{scenetext::CUTSCENEWINGMAN1, false, true};

constexpr std::array EVENTS{
    LINES.first(2.0, 1, 3.0),
    sceneAction(5.0, COMPANION_SLOWS),
    LINES.second(7.0, 2, 2.0),
    LINES.first(9.0, 3, 2.0),
    sceneAction(9.0, WHISTLE),
    LINES.first(12.0, 4, 2.0),
    sceneAction(12.0, CAMERA_OVER),
    LINES.first(15.0, 5, 3.0),
    LINES.second(19.0, 6, 3.0),
    LINES.second(23.0, 7, 3.0),
    LINES.second(27.0, 8, 4.0),
    LINES.first(32.0, 9, 2.0),
    LINES.second(35.0, 10, 4.0),
    LINES.first(40.0, 11, 2.0),
    LINES.second(43.0, 12, 4.0),
    LINES.first(48.0, 13, 4.0),
    LINES.first(53.0, 14, 4.0),
    LINES.first(58.0, 15, 3.0),
    LINES.second(62.0, 16, 3.0),
    LINES.second(66.0, 17, 4.0),
    LINES.first(71.0, 18, 4.0),
    LINES.first(76.0, 19, 4.0),
    LINES.second(80.0, 20, 3.0),
    LINES.second(84.0, 21, 3.0),
    LINES.second(88.0, 22, 4.0),
    LINES.second(93.0, 23, 3.0),
    LINES.second(97.0, 24, 3.0),
    LINES.first(101.0, 25, 1.0),
    LINES.first(103.0, 26, 2.0),
    LINES.second(106.0, 27, 2.0),
    LINES.second(109.0, 28, 4.0),
    LINES.second(114.0, 29, 5.0),
    LINES.second(120.0, 30, 3.0),
    LINES.second(124.0, 31, 3.0),
    LINES.second(128.0, 32, 1.0),
    sceneAction(130.0, HERO_ENGINES),
    sceneAction(131.0, COMPANION_ENGINES),
    sceneAction(134.0, HERO_STANDS),
    sceneAction(137.0, COMPANION_STANDS),
    sceneEnding(140.0, SceneEvent::FADE_OUT),
    sceneEnding(142.0, SceneEvent::CLOSE),
};

// Where the last two lines stand, near the right edge of the view.
const Vector3 STANDING_BUBBLE_AT(static_cast<float>(LOGICAL_HALF_WIDTH - 0.25 * LOGICAL_HALF_WIDTH) - 20.0f, 70.0f,
                                 0.0f);

} // namespace

CutsceneWingman::CutsceneWingman()
{
    backgroundLayer->addChild(new Starfield(false));
    backgroundLayer->addChild(new Sun(
        Vector3(static_cast<float>(LOGICAL_HALF_WIDTH - 250), static_cast<float>(LOGICAL_HALF_HEIGHT / 2 + 100), 0.0f),
        0xffffffffu, L"godcorona1:0", 1.5f, 0x80ff4000u, 1.0f));
    backgroundLayer->addChild(new Sun(
        Vector3(static_cast<float>(LOGICAL_HALF_WIDTH - 110), static_cast<float>(LOGICAL_HALF_HEIGHT / 2 + 50), 0.0f),
        0xffffffffu, L"godcorona1:0", 2.0f, 0x80ff4000u, 1.5f));

    auto* heroShip = new HeroShip();
    heroShip->thrust.rate = EASED_THRUST_RATE;
    // Only thrust is set here. The hero's place is first set by HERO_LEAVES, starting from x = 0.
    heroShip->thrust.setValue(SLOW_THRUST);
    backgroundLayer->addChild(heroShip);
    firstSpeaker = heroShip;

    auto* companionShip = new HenSoloShip();
    companionShip->thrust.setValue(COMPANION_THRUST);
    companionShip->thrust.rate = EASED_THRUST_RATE;
    companionShip->position = Vector3(halfWidths(-3), 0.0f, 0.0f);
    companionShip->update();
    backgroundLayer->addChild(companionShip);
    secondSpeaker = companionShip;
}

void CutsceneWingman::tickContents(double time_, double dt_)
{
    CutsceneShip* heroShip = firstSpeaker;
    CutsceneShip* companionShip = secondSpeaker;
    if (COMPANION_FLIES_IN.runsAt(time_)) {
        // The ease-out is applied to progress through 2–7 s, carrying the companion from −3
        // half-widths to −0.5 at 7 s.
        const double e = SceneMotion::easeOut(COMPANION_FLIES_IN.progress(time_));
        companionShip->position =
            Vector3(SceneMotion::between(-3 * LOGICAL_HALF_WIDTH, -0.5 * LOGICAL_HALF_WIDTH, e), 0.0f, 0.0f);
    }
    // The turns in single precision: the last tick inside stops short of the
    // end, which is never forced.
    if (inWindow(time_, HERO_TURNS_TO_HIM.start, HERO_TURNS_TO_HIM.end))
        heroShip->heading = PI * windowTime(time_, HERO_TURNS_TO_HIM.start) * 2.0f;
    if (inWindow(time_, HERO_TURNS_FORWARD.start, HERO_TURNS_FORWARD.end))
        heroShip->heading = PI + (0.0f - PI) * windowTime(time_, HERO_TURNS_FORWARD.start);
    if (HERO_LEAVES.runsAt(time_)) {
        const double e = SceneMotion::easeIn(HERO_LEAVES.progress(time_));
        heroShip->position = Vector3(SceneMotion::between(0.0, 2.5 * LOGICAL_HALF_WIDTH, e), 0.0f, 0.0f);
    }
    if (COMPANION_LEAVES.runsAt(time_)) {
        const double e = SceneMotion::easeIn(COMPANION_LEAVES.progress(time_));
        companionShip->position =
            Vector3(SceneMotion::between(-0.5 * LOGICAL_HALF_WIDTH, 2.5 * LOGICAL_HALF_WIDTH, e), 0.0f, 0.0f);
    }

    runSceneEvents(*this, EVENTS, time_, dt_, [&](int action) {
        switch (action) {
        // The companion eases from COMPANION_THRUST down to SLOW_THRUST at EASED_THRUST_RATE, the
        // same rate as the hero.
        case COMPANION_SLOWS: companionShip->thrust.setTarget(SLOW_THRUST); break;
        case WHISTLE:
            playSound(findSceneSound(L"whistle"), 1.0f);
            playSound(findSceneSound(L"droppingsSound"), 1.0f);
            break;
        case CAMERA_OVER: moveCamera(halfWidths(-0.25), 0.0f, CAMERA_SINE_IN_OUT, 5.0); break;
        case HERO_ENGINES: heroShip->thrust.setTarget(1.0f); break;
        // Thrust returns to the value set in the constructor as the companion leaves at 131 s.
        case COMPANION_ENGINES: companionShip->thrust.setTarget(COMPANION_THRUST); break;
        case HERO_STANDS:
            // Both bubbles stand at STANDING_BUBBLE_AT, 0.75 half-widths less 20 to the right and
            // 70 up, after both departures have ended. Their texts are offsets 32 and 33 from
            // CUTSCENEWINGMAN1.
            showStandingBubble(STANDING_BUBBLE_AT, false, text(scenetext::CUTSCENEWINGMAN1 + 33 - 1), 2.0);
            break;
        case COMPANION_STANDS:
            showStandingBubble(STANDING_BUBBLE_AT, true, text(scenetext::CUTSCENEWINGMAN1 + 34 - 1), 2.0);
            break;
        }
    });
    Scene::tickContents(time_, dt_);
}
