/*
 * Plays the space burger scene as one timeline. The constructor stacks a starfield, a red sun, two
 * hidden corona glows, the outlet prop and the hero's ship on backgroundLayer, and parks the
 * camera far to the left. Each tick first places the hero and scales the glows from the
 * SceneMotion windows, then lets runSceneEvents fire the timed lines, actions and ending in
 * EVENTS, and runs Scene::tickContents last. The music is only ducked, answered by a hallelujah
 * stream and then restored; it is never replaced.
 */
#include "game/scenes/CutsceneSpaceBurger.h"

#include "engine/core/RuntimeClass.h"
#include "engine/present/BlenderCamera.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/Starfield.h"
#include "game/objects/glow/CoronaGlow.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/SceneEvent.h"
#include "game/scenes/SceneMotion.h"
#include "game/scenes/SceneResource.h"
#include "game/scenes/SceneTexts.h"
#include "game/scenes/props/PropSprites.h"
#include "game/scenes/props/SpaceBurgerProp.h"
#include "game/scenes/props/Sun.h"

#include <array>

OVX_DEFINE_CLASS_ID(CutsceneSpaceBurger, Scene, 0x932f35cdu)

namespace {

// The music level while the outlet speaks: it slides here over DUCK_TIME at 10.1 s and back to 1
// over RESTORE_TIME at 26.1 s, so the hallelujah at 18.1 s plays over an almost silent theme.
constexpr float DUCKED_MUSIC = 0.01f;
constexpr double DUCK_TIME = 2.0;    // seconds
constexpr double RESTORE_TIME = 5.0; // seconds

// The flight in ends at 10.1 s, when the first line and the duck start. The glows' half-second
// windows match the hallelujah at 18.1 s. The departure starts with ENGINES_UP at 49.1 s and ends
// with the fade at 55.1 s.
constexpr SceneMotion HERO_FLIES_IN{0.1, 10.1};
constexpr SceneMotion GLOWS_OPEN{18.1, 18.6};
constexpr SceneMotion GLOWS_CLOSE{22.1, 22.6};
constexpr SceneMotion HERO_LEAVES{49.1, 55.1};

// Where the hero waits at the counter.
constexpr double COUNTER_X = -0.5 * LOGICAL_HALF_WIDTH;
constexpr double COUNTER_Y = -50.0;

enum Action { CAMERA_IN, HERO_SLOWS, MUSIC_DUCKS, HALLELUJAH, MUSIC_BACK, ENGINES_UP };

// The hero's bubbles open to his upper left, towards the outlet; the
// outlet's voice is the caption.
constexpr SceneLines LINES{scenetext::CUTSCENESPACEBURGER1, true};

constexpr std::array EVENTS{
    sceneAction(0.1, CAMERA_IN),
    sceneAction(8.1, HERO_SLOWS),
    LINES.first(10.1, 1, 2.0),
    sceneAction(10.1, MUSIC_DUCKS),
    LINES.first(13.1, 2, 4.0),
    LINES.first(18.1, 3, 2.0),
    sceneAction(18.1, HALLELUJAH),
    LINES.caption(21.1, 4, 2.0),
    LINES.first(24.1, 5, 2.0),
    LINES.caption(26.1, 6, 3.0),
    sceneAction(26.1, MUSIC_BACK),
    LINES.caption(30.1, 7, 3.0),
    LINES.first(34.1, 8, 3.0),
    LINES.caption(38.1, 9, 5.0),
    LINES.first(44.1, 10, 3.0),
    LINES.caption(48.1, 11, 3.0),
    LINES.first(49.1, 12, 3.0),
    sceneAction(49.1, ENGINES_UP),
    sceneEnding(55.1, SceneEvent::FADE_SCREEN),
    sceneEnding(57.1, SceneEvent::CLOSE),
};

// Both glows use the sun's own corona quad and differ only in colour.
CoronaGlow* makeGlow(uint32_t colour)
{
    auto* glow = new CoronaGlow(findPropQuad(L"godcorona2:0"), 1.0, 0.0f);
    glow->color = colour;
    glow->setScaleUniform(0.0f); // hidden until the hallelujah
    return glow;
}

} // namespace

CutsceneSpaceBurger::CutsceneSpaceBurger()
{
    // No music of its own: the star map's theme plays on.
    backgroundLayer->addChild(new Starfield(false));
    backgroundLayer->addChild(new Sun(Vector3(halfWidths(-3), halfHeights(1), 0.0f),
                                      0xffff0000u, L"godcorona2:0", 2.0f, 0xff800000u, 1.0f));
    orangeGlow = makeGlow(0xffff8000u);
    backgroundLayer->addChild(orangeGlow);
    yellowGlow = makeGlow(0xffffff00u);
    backgroundLayer->addChild(yellowGlow);
    // Over the glows.
    backgroundLayer->addChild(new SpaceBurgerProp());

    auto* heroShip = new HeroShip();
    heroShip->thrust.rate = EASED_THRUST_RATE;
    backgroundLayer->addChild(heroShip);
    // tickContents reads the hero back through firstSpeaker, so this assignment is what its
    // motions and thrust actions act on.
    firstSpeaker = heroShip;

    // The camera starts four half-widths left, beside the hero's entry point five half-widths
    // left. CAMERA_IN then pans it to a quarter half-width left over 10 s.
    jumpCamera(halfWidths(-4), 0.0f, sceneCamera()->position.z);
}

void CutsceneSpaceBurger::tickContents(double time_, double dt_)
{
    CutsceneShip* heroShip = firstSpeaker;
    if (HERO_FLIES_IN.runsAt(time_)) {
        const double e = SceneMotion::easeOut(HERO_FLIES_IN.progress(time_));
        heroShip->position = Vector3(SceneMotion::between(-5 * LOGICAL_HALF_WIDTH, COUNTER_X, e),
                                     SceneMotion::between(0, COUNTER_Y, e), 0.0f);
    }
    if (GLOWS_OPEN.runsAt(time_)) {
        // s rises from 0 at 18.1 s at two per second, so at 18.35 s it is 0.5 and the glows are
        // 1.25 (orange) and 0.75 (yellow). GLOWS_CLOSE mirrors this, from 1 down to 0.
        const double s = (time_ - GLOWS_OPEN.start) * 2.0;
        orangeGlow->setScaleUniform(static_cast<float>(ORANGE_GLOW_SCALE * s));
        yellowGlow->setScaleUniform(static_cast<float>(YELLOW_GLOW_SCALE * s));
    }
    if (GLOWS_CLOSE.runsAt(time_)) {
        const double s = 1.0 - (time_ - GLOWS_CLOSE.start) * 2.0;
        orangeGlow->setScaleUniform(static_cast<float>(ORANGE_GLOW_SCALE * s));
        yellowGlow->setScaleUniform(static_cast<float>(YELLOW_GLOW_SCALE * s));
    }
    if (HERO_LEAVES.runsAt(time_)) {
        const double e = SceneMotion::easeIn(HERO_LEAVES.progress(time_));
        heroShip->position = Vector3(SceneMotion::between(COUNTER_X, 1.5 * LOGICAL_HALF_WIDTH, e),
                                     SceneMotion::between(COUNTER_Y, -LOGICAL_HALF_HEIGHT, e), 0.0f);
    }

    runSceneEvents(*this, EVENTS, time_, dt_, [&](int action) {
        switch (action) {
        case CAMERA_IN: moveCamera(halfWidths(-0.25), 0.0f, 3, 10.0); break;
        // SLOW_THRUST is set as a target two seconds before the hero reaches the counter, and it
        // is approached at the rate set in the constructor.
        case HERO_SLOWS: heroShip->thrust.setTarget(SLOW_THRUST); break;
        case MUSIC_DUCKS: slideMusic(DUCKED_MUSIC, DUCK_TIME); break;
        case HALLELUJAH: playStream(findSceneMusic(L"soundHallelujah")); break;
        case MUSIC_BACK: slideMusic(1.0f, RESTORE_TIME); break;
        case ENGINES_UP: heroShip->thrust.setTarget(1.0f); break;
        }
    });
    Scene::tickContents(time_, dt_);
}
