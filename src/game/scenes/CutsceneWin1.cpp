/*
 * Plays the egg cannon's destruction and the hero's departure from one timeline in scene seconds.
 * The constructor places a star field, a sun, the small hero and the cannon as a back prop and a
 * front prop at cannonHome. Each tick moves both cannon props together through three shake windows
 * and fires sparks, speech and a camera roll. It then lays bursts across the cannon every 0.05 s
 * for half a second before flagging both props dead. The hero eases off to the right, the victory
 * music takes over, the screen fades and the scene finishes at DURATION.
 */
#include "game/scenes/CutsceneWin1.h"

#include "engine/core/RuntimeClass.h"
#include "engine/present/FlashSprite.h"
#include "engine/present/InterpolatedValue.h"
#include "engine/present/ParticleGroup.h"
#include "engine/present/Skin.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/SoundEmitter.h"
#include "game/objects/effects/ParticleBursts.h"
#include "game/objects/effects/Starfield.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/SceneAngles.h"
#include "game/scenes/SceneResource.h"
#include "game/scenes/SceneTexts.h"
#include "game/scenes/props/EggCannonProp.h"
#include "game/scenes/props/PropSprites.h"
#include "game/scenes/props/Sun.h"

#include <algorithm>
#include <cmath>
#include <tuple>

OVX_DEFINE_CLASS_ID(CutsceneWin1, Scene, 0xafdcbab9u)

namespace {

using namespace sceneangle;

constexpr float HERO_START_X = halfWidths(-0.45);
constexpr float HERO_END_X = halfWidths(1.25);
constexpr float HERO_SCALE = 0.25f;
constexpr float HERO_IDLE_THRUST = 0.25f;

// Event and window times, scene seconds.
constexpr double EXPLODES = 14.0, BURSTS_END = 14.5;
constexpr double CANNON_GONE = 16.0;
constexpr double VICTORY_MUSIC = 20.0;
constexpr double LEAVES = 22.0, LEAVING_END = 32.0;
constexpr double FADE_OUT = 29.0;

// The three shakes: a rumble fading over `fade` seconds and the cannon
// shaking through [start, end) with its phase turning k x u.
struct Shake {
    double start, end;
    float rate; // window progress per second
    float k;
    double fade;
};
// Each rate is the inverse of its window's length (0.5 s × 2, 1 s × 1, 2 s × 0.5), so u runs from
// 0 to 1 and the offset dies out exactly at the window's end. Each later shake lasts longer and
// has a longer rumble fade.
constexpr Shake SHAKES[] = {{1.0, 1.5, 2.0f, TWO_PI, 0.5}, {3.0, 4.0, 1.0f, TWO_PI, 1.0}, {5.0, 7.0, 0.5f, FOUR_PI, 2.0}};

constexpr double SIDE_SPARKS = 6.0;
constexpr float SIDE_OFFSET = 0.4f; // of the front layer's width, to the left
constexpr uint32_t SIDE_FLASH = 0xffffff80u;

constexpr double CAMERA_ROLL = 0.08;    // radians per second of shake left
constexpr double CAMERA_ROLL_TIME = 4.0; // seconds

constexpr int DEBRIS_METAL = 7; // nut, screw or panel a piece

// A rumble at full volume that fades to silence over `fade` seconds and
// ends: the looping sound stops with its slide.
void rumbleOnce(double fade)
{
    // A throwaway emitter plays at the origin at full volume and rate with no fade-in, then at
    // once gets a stop that fades over `fade` seconds.
    SoundEmitter emitter;
    emitter.play(findSceneSound(L"rumble"), Vector3(0.0f, 0.0f, 0.0f), 1.0f, 1.0f, 0.0);
    emitter.stop(fade);
}

float frontWidth(const EggCannonProp* front)
{
    // Zero when the front layer has no skin, which collapses the side sparks and every burst onto
    // the cannon's x.
    return front->pSkin ? front->pSkin->skinWidth : 0.0f;
}

// The six groups of one burst at `at`, each drawn over what came before.
void burst(OvxBase* layer, const Vector3& at)
{
    // The first two groups spray through a half-turn, from HALF_PI to THREE_HALF_PI. The three
    // fans and the explosion cover the full circle. Each fan is slower than the one before and is
    // added later, so it draws on top.
    layer->addChild(createSparks(new ParticleGroup, findSceneSpriteSheet(L"debrisPanel"), 3, at, HALF_PI,
                                 THREE_HALF_PI, 300.0f, 600.0f, 0.5f, 1.0f, 0, 0.5, 0.125));
    layer->addChild(createDebris(new ParticleGroup, DEBRIS_METAL, 10, at, HALF_PI, THREE_HALF_PI, 50.0f, 400.0f, 0.2f,
                                 1.0f, false, 0.5, 0.0));
    Skin* spark = findSceneSkin(L"sparkB:1");
    struct Fan {
        float slow, fast;
        double rate;
    };
    for (const Fan& fan : {Fan{400.0f, 800.0f, 1.0}, Fan{300.0f, 600.0f, 0.8}, Fan{200.0f, 400.0f, 0.6}})
        layer->addChild(createSpriteBurst(new ParticleGroup, spark, 2, at, 0.0f, TWO_PI, fan.slow, fan.fast, 1.0f,
                                          1.0f, fan.rate));
    layer->addChild(spawnExplosion(1, at, 20.0f, 200.0f, 0.0f, TWO_PI, 3.0f, 4.0f, 0xffffffffu, 0.3, 0.6));
}

} // namespace

CutsceneWin1::CutsceneWin1() : cannonHome(static_cast<float>(LOGICAL_HALF_WIDTH * 0.25), 0.0f, 0.0f)
{
    backgroundLayer->addChild(new Starfield(false));
    backgroundLayer->addChild(new Sun(Vector3(halfWidths(-1), halfHeights(1), 0.0f),
                                      0xffffffffu, L"godcorona2:0", 2.0f, 0x80ff8000u, 1.5f));

    auto* hero = new HeroShip();
    hero->thrust.setValue(HERO_IDLE_THRUST);
    hero->thrust.rate = EASED_THRUST_RATE;
    hero->position = Vector3(HERO_START_X, 0.0f, 0.0f);
    hero->setScaleUniform(HERO_SCALE);
    hero->heading = 0.0f;
    hero->update();
    backgroundLayer->addChild(hero);
    firstSpeaker = hero;

    Texture* cannonFrames = findPropFrames(L"eggCannonCutscene");
    // addPair returns the back layer, then the front. Both start at cannonHome, which every shake
    // offsets from.
    std::tie(cannonBack, cannonFront) = EggCannonProp::addPair(backgroundLayer, cannonFrames, cannonHome);
}

Vector3 CutsceneWin1::shakeOffset(float u, float k)
{
    // The amplitude falls linearly from 1 at u = 0 to 0 at u = 1. The phase k × u is wrapped into
    // [0, 1) and shifted back by a quarter; y turns twice and x three times per unit of phase. For
    // k = 2π and u = 0.5: a = 0.5, p = π wraps to 0.1416, q = −0.1084, so dx ≈ 0.5 × cos(−2.04) ≈
    // −0.23 and dy ≈ 0.5 × sin(−1.36) ≈ −0.49.
    const float a = 1.0f - u;
    float p = k * u;
    while (p >= 1.0f)
        p -= 1.0f;
    while (p < 0.0f)
        p += 1.0f;
    const double q = static_cast<double>(p) - 0.25;
    const auto dy = static_cast<float>(a * std::sin(q * FOUR_PI));
    const auto dx = static_cast<float>(a * std::cos(q * SIX_PI));
    return Vector3(dx, dy, 0.0f);
}

void CutsceneWin1::tickContents(double time_, double dt_)
{
    for (const Shake& shake : SHAKES) {
        if (firesAt(shake.start, time_, dt_))
            rumbleOnce(shake.fade);
        if (inWindow(time_, shake.start, shake.end)) {
            const float u = windowTime(time_, shake.start) * shake.rate;
            const Vector3 at = cannonHome + shakeOffset(u, shake.k);
            // Both layers take the same point, so the front stays lined up over the back.
            for (EggCannonProp* layer : {cannonBack, cannonFront}) {
                layer->position = at;
                layer->update();
            }
        }
    }
    if (firesAt(SIDE_SPARKS, time_, dt_)) {
        Vector3 at = cannonFront->position;
        // At 6 s this falls inside the third shake window (5–7 s), so the sparks start from the
        // front layer's shaken place, 0.4 of its width to the left.
        at.x -= SIDE_OFFSET * frontWidth(cannonFront);
        // Over the back layer, under the front one.
        backgroundLayer->insertChildBefore(createSpriteBurst(new ParticleGroup, findSceneSkin(L"sparkB:0"), 6, at, PI,
                                                             PI, 50.0f, 200.0f, 0.5f, 1.0f, 4.0),
                                           cannonFront);
        backgroundLayer->insertChildBefore(new FlashSprite(findSceneSkin(L"flareMy:0"), at, SIDE_FLASH, 1.0f, 4.0),
                                           cannonFront);
        playSound(findSceneSound(L"electricSpark2"), 1.0f);
    }
    if (firesAt(9.0, time_, dt_))
        sayFirst(true, text(scenetext::CUTSCENEWIN1X1), 2.0);
    if (firesAt(EXPLODES, time_, dt_)) {
        // Centred, at half their own rate.
        playSoundAt(findSceneSound(L"explosionBoss"), Vector3(), -0.5f, -0.5f);
        playSoundAt(findSceneSound(L"explosionMetalLarge"), Vector3(), -0.5f, -0.5f);
        shakeCamera(CAMERA_ROLL, CAMERA_ROLL_TIME);
    }
    if (inWindow(time_, EXPLODES, BURSTS_END)) {
        // burstTimer starts equal to burstInterval, so the first tick in the window bursts at
        // once. After that one burst comes every 0.05 s, about ten over the half second.
        burstTimer += dt_;
        // u runs from 0 to 1 over the 0.5 s window. At u = 0.5 the factor u × 0.8 − 0.4 is 0,
        // which puts the burst at the cannon's centre. Bursts are placed from cannonHome, not from
        // the last shaken place.
        const float u = windowTime(time_, EXPLODES) * 2.0f;
        if (burstTimer >= burstInterval) {
            burstTimer = 0.0; // a long tick makes one burst
            // Across the cannon from 0.4 of its width left of its centre to
            // 0.4 right of it.
            const Vector3 at(cannonHome.x + (u * 0.8f - 0.4f) * frontWidth(cannonFront), cannonHome.y,
                             cannonHome.z);
            burst(backgroundLayer, at);
        }
    }
    if (firesAt(CANNON_GONE, time_, dt_)) {
        cannonBack->bDead = true;
        cannonFront->bDead = true;
    }
    if (firesAt(VICTORY_MUSIC, time_, dt_))
        switchMusic(findSceneMusic(L"musicWin"));
    if (firesAt(LEAVES, time_, dt_)) {
        sayFirst(false, text(scenetext::CUTSCENEWIN1X1 + 1), 2.0);
        if (firstSpeaker)
            firstSpeaker->thrust.setTarget(1.0f);
    }
    if (firstSpeaker && inWindow(time_, LEAVES, LEAVING_END)) {
        const float s = std::clamp(windowTime(time_, LEAVES) / 10.0f, 0.0f, 1.0f);
        // The motion eases in by s², and s reaches 1 after 10 s. At 27 s, s = 0.5 and the hero has
        // covered a quarter of the way from HERO_START_X to HERO_END_X.
        firstSpeaker->position = Vector3(HERO_START_X + (HERO_END_X - HERO_START_X) * (s * s), 0.0f, 0.0f);
        firstSpeaker->update();
    }
    if (firesAt(26.0, time_, dt_))
        showCaption(text(scenetext::CUTSCENEWIN1X1 + 2), 2.0);
    if (firesAt(FADE_OUT, time_, dt_))
        fadeScreen(1.0f);
    if (firesAt(DURATION, time_, dt_))
        bFinished = 1;
    Scene::tickContents(time_, dt_);
}
