/*
 * Plays the scene in which the hero is pulled into the black hole. The constructor lays out the
 * starfield, the hole, sixteen drifting fragments and the two speaking ships. Each tickContents
 * applies the motion windows for the companion, the hero's turn, the pull and the spin.
 * runSceneEvents then fires the dialogue and the actions that move the camera, change thrust and
 * shape the rumble. The rumble only starts at TO_THE_HOLE, so its later volume changes first check
 * its channel.
 */
#include "game/scenes/CutsceneEnterBlackHole.h"

#include "engine/core/RuntimeClass.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/EffectSupport.h"
#include "engine/present/SoundChannel.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/effects/Starfield.h"
#include "game/objects/glow/EnergyPull.h"
#include "game/scenes/HenSoloShip.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/SceneEvent.h"
#include "game/scenes/SceneMotion.h"
#include "game/scenes/SceneResource.h"
#include "game/scenes/SceneTexts.h"
#include "game/scenes/props/EggCityFragments.h"

#include <array>
#include <cmath>
#include <numbers>

OVX_DEFINE_CLASS_ID(CutsceneEnterBlackHole, Scene, 0x2775469du)

namespace {

constexpr double RUMBLE_FADE_IN = 3.0; // seconds
// This is the volume the rumble drops to at BACK_FROM_THE_HOLE over RUMBLE_LOW_TIME; PULLED_IN
// raises it back to 1.0 over RUMBLE_UP_TIME.
constexpr float RUMBLE_LOW = 0.01f;
constexpr float RUMBLE_LOW_TIME = 3.0f; // seconds
constexpr float RUMBLE_UP_TIME = 5.0f;  // seconds
// The fragments drift within 45 degrees of -x, the larger ones faster.
constexpr double SLOWEST_DRIFT = 20.0; // units per second
constexpr double FASTEST_DRIFT = 50.0;
// At the end of HERO_SPINS q is 1, so the heading has turned 13 pi radians away from pi, six and a
// half turns.
constexpr double SPIN_IN_TURNS = 13.0 * std::numbers::pi; // radians turned while shrinking

constexpr SceneMotion COMPANION_FLIES_IN{20.1, 25.1};
constexpr SceneMotion HERO_TURNS{103.1, 104.1};
constexpr SceneMotion HERO_PULLED_IN{111.1, 116.1};
// HERO_SPINS begins 2 s into HERO_PULLED_IN and ends with it at 116.1, the time of the screen
// fade.
constexpr SceneMotion HERO_SPINS{113.1, 116.1};

enum Action { COMPANION_SLOWS, TO_THE_HOLE, BACK_FROM_THE_HOLE, ENGINES_UP, PULLED_IN };

constexpr SceneLines LINES{scenetext::CUTSCENEENTERBLACKHOLE1};

constexpr std::array EVENTS{
    LINES.first(3.1, 1, 3.0),
    LINES.first(7.1, 2, 3.0),
    LINES.caption(11.1, 3, 2.0),
    LINES.caption(14.1, 4, 3.0),
    LINES.first(18.1, 5, 2.0),
    sceneAction(23.1, COMPANION_SLOWS),
    LINES.second(25.1, 6, 2.0),
    LINES.second(28.1, 7, 3.0),
    LINES.first(31.1, 8, 5.0),
    LINES.first(37.1, 9, 2.0),
    LINES.second(39.1, 10, 2.0),
    LINES.first(41.1, 11, 2.0),
    LINES.second(43.1, 12, 3.0),
    LINES.first(47.1, 13, 3.0),
    LINES.second(51.1, 14, 3.0),
    LINES.second(55.1, 15, 2.0),
    LINES.first(58.1, 16, 3.0),
    sceneAction(60.1, TO_THE_HOLE),
    sceneAction(64.1, BACK_FROM_THE_HOLE),
    LINES.first(66.1, 17, 2.0),
    LINES.first(69.1, 18, 2.0),
    LINES.first(72.1, 19, 5.0),
    LINES.second(78.1, 20, 2.0),
    LINES.second(81.1, 21, 2.0),
    LINES.second(84.1, 22, 3.0),
    LINES.second(88.1, 23, 2.0),
    LINES.second(91.1, 24, 9.0),
    LINES.first(101.1, 25, 3.0),
    LINES.second(104.1, 26, 2.0),
    LINES.first(107.1, 27, 2.0),
    sceneAction(109.1, ENGINES_UP),
    LINES.second(111.1, 28, 2.0),
    sceneAction(112.1, PULLED_IN),
    sceneEnding(116.1, SceneEvent::FADE_SCREEN),
    sceneEnding(118.1, SceneEvent::CLOSE),
};

} // namespace

CutsceneEnterBlackHole::CutsceneEnterBlackHole()
{
    musicStream = findSceneMusic(L"musicTheme");
    backgroundLayer->addChild(new Starfield(false));
    // The black hole.
    backgroundLayer->addChild(new EnergyPull(Vector3(0.0f, halfHeights(1), 0.0f), 2, 1.0, 10.0, 6.0f));

    // Fragment i gets f = i/15, so speed and size grow together: i = 0 drifts at 20 units/s at
    // scale 0.5, i = 5 at 30 units/s and about 0.67, and i = 15 at 50 units/s and full scale.
    for (int i = 0; i < NUM_FRAGMENTS; ++i) {
        const double f = i / static_cast<double>(NUM_FRAGMENTS - 1);
        const double a = 3 * std::numbers::pi / 4 + effectRandomFraction() * (std::numbers::pi / 2);
        const double d = SLOWEST_DRIFT + (FASTEST_DRIFT - SLOWEST_DRIFT) * f;
        const auto s = static_cast<float>(0.5 + 0.5 * f);
        auto* fragment = new EggCityFragments();
        // All the fragments start from this one point and differ only in angle, speed and scale,
        // so they spread apart as they drift.
        fragment->position = Vector3(halfWidths(3.5), 0.0f, 0.0f);
        fragment->setScaleUniform(s);
        fragment->velocity = Vector3(static_cast<float>(std::cos(a) * d), static_cast<float>(std::sin(a) * d), 0.0f);
        fragment->update();
        backgroundLayer->addChild(fragment);
    }

    auto* heroShip = new HeroShip();
    heroShip->position = Vector3(halfWidths(2), 0.0f, 0.0f);
    heroShip->thrust.rate = EASED_THRUST_RATE;
    heroShip->thrust.setValue(SLOW_THRUST);
    backgroundLayer->addChild(heroShip);
    firstSpeaker = heroShip;

    auto* companionShip = new HenSoloShip();
    companionShip->position = Vector3(halfWidths(8), 0.0f, 0.0f);
    companionShip->heading = static_cast<float>(std::numbers::pi);
    companionShip->thrust.setValue(COMPANION_THRUST);
    companionShip->thrust.rate = EASED_THRUST_RATE;
    backgroundLayer->addChild(companionShip);
    secondSpeaker = companionShip;

    // The camera starts on the hero. COMPANION_SLOWS and BACK_FROM_THE_HOLE later bring it to
    // halfWidths(2.25), and TO_THE_HOLE and PULLED_IN bring it to x = 0, below the hole.
    jumpCamera(halfWidths(2), 0.0f, sceneCamera()->position.z);
}

CutsceneEnterBlackHole::~CutsceneEnterBlackHole() = default;

void CutsceneEnterBlackHole::tickContents(double time_, double dt_)
{
    CutsceneShip* heroShip = firstSpeaker;
    CutsceneShip* companionShip = secondSpeaker;
    if (COMPANION_FLIES_IN.runsAt(time_)) {
        // The companion eases from 4 to 2.5 logical half widths between 20.1 and 25.1;
        // COMPANION_SLOWS at 23.1 lowers its thrust near the end of this glide.
        const double e = SceneMotion::easeOut(COMPANION_FLIES_IN.progress(time_));
        companionShip->position =
            Vector3(SceneMotion::between(4 * LOGICAL_HALF_WIDTH, 2.5 * LOGICAL_HALF_WIDTH, e), 0.0f, 0.0f);
    }
    if (HERO_TURNS.runsAt(time_))
        heroShip->heading = HERO_TURNS.turnFromZero(time_);
    if (HERO_PULLED_IN.runsAt(time_)) {
        // sineInOut eases the pull at both ends: the hero moves from 2 logical half widths at y =
        // 0 to x = 0 at 0.75 logical half heights up, the column of the hole.
        const double e = SceneMotion::sineInOut(HERO_PULLED_IN.progress(time_));
        heroShip->position = Vector3(SceneMotion::between(2 * LOGICAL_HALF_WIDTH, 0, e),
                                     SceneMotion::between(0, 0.75 * LOGICAL_HALF_HEIGHT, e), 0.0f);
    }
    if (HERO_SPINS.runsAt(time_)) {
        // q grows as the square of the time into the 3 s window. At 114.6 s it is 0.25, giving
        // scale 0.75 and heading pi - 3.25 pi; at 116.1 it is 1, giving scale 0 and heading -12
        // pi. Squaring makes both the shrinking and the spin speed up.
        const double q = std::pow((time_ - HERO_SPINS.start) / 3.0, 2);
        heroShip->setScaleUniform(static_cast<float>(1.0 - q));
        heroShip->heading = static_cast<float>(std::numbers::pi - q * SPIN_IN_TURNS);
    }

    runSceneEvents(*this, EVENTS, time_, dt_, [&](int action) {
        switch (action) {
        case COMPANION_SLOWS:
            companionShip->thrust.setTarget(SLOW_THRUST);
            moveCamera(halfWidths(2.25), 0.0f, 6, 2.0);
            break;
        case TO_THE_HOLE:
            moveCamera(0.0f, 0.0f, 6, 3.0);
            rumble.play(findSceneSound(L"rumble"), Vector3(0.0f, 0.0f, 0.0f), 1.0f, 1.0f, RUMBLE_FADE_IN);
            break;
        case BACK_FROM_THE_HOLE:
            moveCamera(halfWidths(2.25), 0.0f, 6, 3.0);
            if (rumble.channel) // nothing without sound
                rumble.channel->setVolume(RUMBLE_LOW, RUMBLE_LOW_TIME);
            break;
        case ENGINES_UP: heroShip->thrust.setTarget(1.0f); break;
        case PULLED_IN:
            moveCamera(0.0f, 0.0f, 6, 5.0);
            // This is the same guard as at BACK_FROM_THE_HOLE: without a channel the volume change
            // is skipped.
            if (rumble.channel)
                rumble.channel->setVolume(1.0f, RUMBLE_UP_TIME);
            break;
        }
    });
    // The base tick runs after the motions and events, so it sees this tick's values.
    Scene::tickContents(time_, dt_);
}
