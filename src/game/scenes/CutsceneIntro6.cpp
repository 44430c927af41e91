/*
 * Plays the egg cannon's test shot on a fixed timeline. The constructor puts everything on
 * backgroundLayer, and the order of the addChild calls is the draw order: sky, hero, station, the
 * station's hit bar, the rear crowd, the cannon pair, then the front crowd. tickContents then
 * compares scene time with the constants below: firesAt checks start one-off events, and inWindow
 * checks drive motion over a span. The egg bar is created at FIRED and read by later windows,
 * which is why it is null-checked. stationSprite is removed and nulled at STATION_GONE, and the
 * crowds, cannon and hero are all reused in the closing-in window.
 */
#include "game/scenes/CutsceneIntro6.h"

#include "engine/core/RuntimeClass.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/EffectSupport.h"
#include "engine/present/InterpolatedValue.h"
#include "engine/present/ParticleGroup.h"
#include "engine/present/Skin.h"
#include "engine/present/SparkBurst.h"
#include "engine/present/VectorEasing.h"
#include "game/app/ProgressBar.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/ParticleBursts.h"
#include "game/scenes/ChickenPluck.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/SceneAngles.h"
#include "game/scenes/SceneResource.h"
#include "game/scenes/SceneTexts.h"
#include "game/scenes/StationSky.h"
#include "game/scenes/props/ChickenPuppet.h"
#include "game/scenes/props/EggCannonProp.h"
#include "game/scenes/props/PropSprites.h"

#include <algorithm>
#include <cmath>
#include <tuple>

OVX_DEFINE_CLASS_ID(CutsceneIntro6, Scene, 0xf9acfbfcu)

namespace {

using namespace sceneangle;

constexpr int CAMERA_SINE_IN_OUT = 6;
constexpr int EASE_IN_QUADRATIC = 2;

// The cannon sits at 4.5 half-widths and slides towards 6 during the closing-in window.
constexpr float CANNON_X = halfWidths(4.5);
constexpr float CANNON_END_X = halfWidths(6);
// The egg flies from 4.5 to 1.3 half-widths over the two seconds from FIRED to IMPACT, then slides
// on to 0.9 during the quarter second of the splat.
constexpr double EGG_START_X = 4.5 * LOGICAL_HALF_WIDTH;
constexpr double EGG_HIT_X = 1.3 * LOGICAL_HALF_WIDTH;
constexpr double EGG_SPLAT_X = 0.9 * LOGICAL_HALF_WIDTH;

// These are scene seconds. CLOSING_IN_END (34.25) comes after FADE_OUT (33.25), so the crowds keep
// moving while the screen fades.
constexpr double FIRED = 1.0;
constexpr double IMPACT = 3.0;
constexpr double SPLAT_DONE = 3.25;
constexpr double FIRST_CAPTION = 5.25;
constexpr double STATION_EXPLODES = 9.25;
constexpr double STATION_GONE = 10.25;
constexpr double MUSIC_BACK = 15.25;
constexpr double FOURTH_CAPTION = 19.25;
constexpr double HERO_PLACED = 20.25;
constexpr double CLOSING_IN = 25.25;
constexpr double CLOSING_IN_END = 34.25;
constexpr double SIXTH_CAPTION = 28.25;
constexpr double FADE_OUT = 33.25;

constexpr float MUSIC_DUCKED = 0.01f;
constexpr float CLOSING_IN_SECONDS = 15.0f; // s reaches 0.6 at the window's end

constexpr int DEBRIS_EGGSHELL = 5;
constexpr int DEBRIS_METAL = 7; // nut, screw or panel a piece

void setUniformScale(Renderable* r, float s)
{
    r->scale = Vector3(s, s, s);
}

// One crowd of `count` puppets on a disc around (cx, cy): the later ones
// nearer the centre and larger, drawn over the earlier ones.
OvxBase* makeCrowd(int count, float cx, float cy, float outerRadius, float radiusShrink, float smallScale,
                   float growth, bool bDrawsTravelRate)
{
    // Tracing the rear crowd (count 75): f runs from 0 to 74/75, so the radius shrinks from 200 to
    // about 22.4 and the scale grows from 0.4 to about 0.79. The random draws per puppet are
    // angle, then travel rate (only when flagged), then rotation.
    auto* crowd = new OvxBase();
    for (int i = 0; i < count; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(count);
        const auto angle = static_cast<float>(effectRandomFraction() * TWO_PI);
        const float radius = outerRadius - radiusShrink * f;
        auto* puppet = new ChickenPuppet(Vector3(cx + radius * std::cos(angle), cy + radius * std::sin(angle), 0.0f));
        // Front-crowd puppets keep whatever travelRate ChickenPuppet starts with.
        if (bDrawsTravelRate)
            puppet->travelRate = 0.75 + 0.5 * effectRandomFraction();
        setUniformScale(puppet, smallScale + growth * f);
        // The tilt is a random fraction of a quarter turn, shifted down by an eighth, so it is
        // centred on upright.
        puppet->rotation.z = static_cast<float>(effectRandomFraction()) * QUARTER_PI - EIGHTH_PI;
        puppet->update();
        crowd->addChild(puppet);
    }
    return crowd;
}

// Sparks, then an explosion 50 units further along the shot, both right after
// `anchor`: the layer reads anchor, explosion, sparks.
void muzzleBurst(OvxBase* layer, OvxBase* anchor, const Vector3& at)
{
    auto* sparks = new SparkBurst(10, at, 200.0f, 600.0f, PI, HALF_PI, 0, 0.4f, 1.0);
    // Inserting before anchor->next puts the sparks directly after anchor.
    layer->insertChildBefore(sparks, static_cast<OvxBase*>(anchor->next));
    // The explosion sits 50 units to the left, the way the egg travels.
    ParticleGroup* flash = spawnExplosion(16, at - Vector3(50.0f, 0.0f, 0.0f), 100.0f, 300.0f, PI, HALF_PI, 1.0f,
                                          2.0f, 0xffff8000u, 0.5, 1.0);
    // Inserted before the sparks, the flash lands between the anchor and the sparks.
    layer->insertChildBefore(flash, sparks);
}

} // namespace

CutsceneIntro6::CutsceneIntro6()
{
    // The sky goes first so it is drawn behind everything else.
    StationSky::addTo(backgroundLayer);

    auto* hero = new HeroShip();
    hero->thrust.rate = 0.5f;
    hero->thrust.setValue(0.25f);
    hero->position = Vector3(halfWidths(3.5), -75.0f, 0.0f);
    setUniformScale(hero, 0.25f);
    hero->heading = PI;
    hero->update();
    backgroundLayer->addChild(hero);
    // The hero is also firstSpeaker: HERO_PLACED moves him, and both crowds converge on his
    // position.
    firstSpeaker = hero;

    stationSprite = new Renderable();
    stationSprite->setQuad(findSceneSkin(L"deathstar:0"));
    stationSprite->position = Vector3(halfWidths(1), 0.0f, 0.0f);
    stationSprite->update();
    backgroundLayer->addChild(stationSprite);

    // The hit image, half a turn round, uncovered as the egg goes in.
    stationBar = new ProgressBar(findSceneSpriteSheet(L"deathstar"), -1, 1, false);
    stationBar->rotation.z = PI;
    stationBar->position = Vector3(static_cast<float>(LOGICAL_HALF_WIDTH + 10), 0.0f, 0.0f);
    stationBar->update();
    backgroundLayer->addChild(stationBar);

    // The rear crowd is centred 250 units left of the cannon. It is added before the cannon pair,
    // so it is drawn behind it.
    rearCrowd = makeCrowd(REAR_CROWD, CANNON_X - 250.0f, 200.0f, 200.0f, 180.0f, 0.4f, 0.4f, true);
    backgroundLayer->addChild(rearCrowd);

    Texture* cannonFrames = findPropFrames(L"eggCannonCutscene");
    // The egg is later inserted before cannonLayer1, so it is drawn between the two cannon layers.
    std::tie(cannonLayer0, cannonLayer1) =
        EggCannonProp::addPair(backgroundLayer, cannonFrames, Vector3(CANNON_X, 0.0f, 0.0f));

    // Added after the cannon pair, the front crowd is drawn over it.
    frontCrowd = makeCrowd(FRONT_CROWD, CANNON_X + 150.0f, 100.0f, 250.0f, 225.0f, 0.7f, 0.3f, false);
    backgroundLayer->addChild(frontCrowd);

    // The camera opens on the cannon side and keeps its current depth.
    jumpCamera(halfWidths(4), 0.0f, sceneCamera()->position.z);
}

Vector3 CutsceneIntro6::muzzlePoint() const
{
    Vector3 at = cannonLayer1->position;
    // Without frame 1, the muzzle is simply the front layer's position.
    if (Skin* front = propFrame(cannonLayer1->frames, 1))
        at.x -= 0.25f * front->skinWidth;
    return at;
}

void CutsceneIntro6::tickContents(double time_, double dt_)
{
    if (firesAt(FIRED, time_, dt_)) {
        eggBar = new ProgressBar(findSceneSpriteSheet(L"eggCannonEgg"), -1, 0, false);
        eggBar->setProgress(1.0f);
        eggBar->rotation.z = PI;
        eggBar->position = Vector3(static_cast<float>(EGG_START_X), 0.0f, 0.0f);
        eggBar->update();
        // Putting the egg before cannonLayer1 leaves it between the cannon's two layers.
        backgroundLayer->insertChildBefore(eggBar, cannonLayer1);
        // The flash both behind and in front of the egg.
        const Vector3 muzzle = muzzlePoint();
        // The first burst goes right after cannonLayer0. The second goes right after eggBar, which
        // lands it between the egg and cannonLayer1.
        muzzleBurst(backgroundLayer, cannonLayer0, muzzle);
        muzzleBurst(backgroundLayer, eggBar, muzzle);
        shakeCamera(0.1, 2.0);
        playSound(findSceneSound(L"cannonFire"), 1.0f);
        slideMusic(MUSIC_DUCKED, 1.0);
        // The camera's two-second move to the station matches the egg's flight from FIRED to
        // IMPACT.
        moveCamera(halfWidths(1), 0.0f, CAMERA_SINE_IN_OUT, 2.0);
    }
    if (eggBar && inWindow(time_, FIRED, IMPACT)) {
        // p runs from 0 to 1 over two seconds. At 2.0 s, p = 0.5 and the egg is at 4.5 - 0.5 × 3.2
        // = 2.9 half-widths.
        const double p = std::clamp((time_ - FIRED) * 0.5, 0.0, 1.0);
        eggBar->position = Vector3(static_cast<float>(EGG_START_X + (EGG_HIT_X - EGG_START_X) * p), 0.0f, 0.0f);
        eggBar->update();
    }
    if (firesAt(IMPACT, time_, dt_)) {
        shakeCamera(0.1, 0.5);
        playSound(findSceneSound(L"eggShellCrack"), 1.0f);
        playSound(findSceneSound(L"eggSplat"), 1.0f);
    }
    if (eggBar && inWindow(time_, IMPACT, SPLAT_DONE)) {
        // u covers the quarter second of the splat. At 3.125 s, u = 0.5: the egg bar shows half
        // and the station's hit image shows half.
        const double u = (time_ - IMPACT) * 4.0;
        const double p = std::clamp(u, 0.0, 1.0);
        eggBar->position = Vector3(static_cast<float>(EGG_HIT_X + (EGG_SPLAT_X - EGG_HIT_X) * p), 0.0f, 0.0f);
        eggBar->update();
        eggBar->setProgress(static_cast<float>(1.0 - u));
        stationBar->setProgress(static_cast<float>(u));
        const double r = effectRandomFraction();
        // Debris starts 75 units behind the egg and closes on it as u grows, while the vertical
        // spread widens from 0 to ±50. At u = 0.5 the debris is 37.5 units behind, within ±25.
        const Vector3 at(static_cast<float>(eggBar->position.x - 150.0 * 0.5 * (1.0 - u)),
                         static_cast<float>((r * 100.0 - 50.0) * u), 0.0f);
        // Two shell pieces are added per tick, so the total count depends on the frame rate.
        backgroundLayer->addChild(createDebris(new ParticleGroup, DEBRIS_EGGSHELL, 2, at, PI, TWO_PI, 200.0f, 600.0f,
                                               0.5f, 1.0f, false, 1.0, 0.0));
    }
    if (firesAt(SPLAT_DONE, time_, dt_)) {
        if (eggBar)
            eggBar->setProgress(0.0f);
        // These lines set the end state exactly, whatever u the last window tick reached.
        stationBar->setProgress(1.0f);
        playStream(findSceneMusic(L"soundSuspense"));
    }
    if (firesAt(FIRST_CAPTION, time_, dt_))
        showCaption(text(scenetext::CUTSCENEINTRO6X1), 3.0);
    // Everything here bursts from the station's centre at one half-width.
    if (firesAt(STATION_EXPLODES, time_, dt_)) {
        shakeCamera(0.12, 2.5);
        const Vector3 at(halfWidths(1), 0.0f, 0.0f);
        backgroundLayer->addChild(createSparks(new ParticleGroup, findSceneSpriteSheet(L"debrisPanel"), 7, at,
                                               HALF_PI, THREE_HALF_PI, 300.0f, 600.0f, 0.5f, 1.0f, 0, 0.5, 0.125));
        backgroundLayer->addChild(createDebris(new ParticleGroup, DEBRIS_METAL, 100, at, HALF_PI, THREE_HALF_PI,
                                               50.0f, 400.0f, 0.2f, 0.5f, false, 0.5, 0.0));
        Skin* spark = findSceneSkin(L"sparkB:1");
        struct Fan {
            float slow, fast;
            double rate;
        };
        // There are three fans of 20 sparks each, and each slower fan also has a lower rate.
        for (const Fan& fan : {Fan{400.0f, 800.0f, 1.0}, Fan{300.0f, 600.0f, 0.8}, Fan{200.0f, 400.0f, 0.6}})
            backgroundLayer->addChild(createSpriteBurst(new ParticleGroup, spark, 20, at, 0.0f, TWO_PI, fan.slow,
                                                        fan.fast, 1.0f, 1.0f, fan.rate));
        backgroundLayer->addChild(
            spawnExplosion(10, at, 20.0f, 200.0f, 0.0f, TWO_PI, 3.0f, 4.0f, 0xffffffffu, 0.3, 0.6));
        // Centred, at half their own rate.
        playSoundAt(findSceneSound(L"explosionBoss"), Vector3(), -0.5f, -0.5f);
        playSoundAt(findSceneSound(L"explosionMetalLarge"), Vector3(), -0.5f, -0.5f);
    }
    if (firesAt(STATION_GONE, time_, dt_)) {
        // The sprite leaves the layer before it is deleted, and the null check means it is deleted
        // only once.
        if (stationSprite) {
            backgroundLayer->removeChild(stationSprite);
            delete stationSprite;
            stationSprite = nullptr;
        }
        // The hit image goes too, so nothing of the station remains.
        stationBar->setProgress(0.0f);
        showCaption(text(scenetext::CUTSCENEINTRO6X2), 3.0);
    }
    if (firesAt(MUSIC_BACK, time_, dt_)) {
        showCaption(text(scenetext::CUTSCENEINTRO6X3), 3.0);
        // This brings the music back from the 0.01 level it was ducked to at FIRED, over three
        // seconds.
        slideMusic(1.0f, 3.0);
    }
    if (firesAt(FOURTH_CAPTION, time_, dt_))
        showCaption(text(scenetext::CUTSCENEINTRO6X4), 3.0);
    if (firesAt(HERO_PLACED, time_, dt_)) {
        if (firstSpeaker) {
            // The hero moves from 3.5 to 3.25 half-widths while the camera returns to the cannon
            // side.
            firstSpeaker->position = Vector3(halfWidths(3.25), -75.0f, 0.0f);
            firstSpeaker->update();
        }
        moveCamera(halfWidths(4), 0.0f, CAMERA_SINE_IN_OUT, 5.0);
    }
    if (firesAt(CLOSING_IN, time_, dt_))
        sayFirst(false, text(scenetext::CUTSCENEINTRO6X5), 3.0);
    if (inWindow(time_, CLOSING_IN, CLOSING_IN_END)) {
        const float s = windowTime(time_, CLOSING_IN) / CLOSING_IN_SECONDS;
        // With no speaker, the crowds head for the origin.
        const Vector3 target = firstSpeaker ? firstSpeaker->position : Vector3();
        for (OvxBase* crowd : {rearCrowd, frontCrowd}) {
            for (BasicLink* c = crowd->firstChild; c; c = c->next) {
                // Every child of a crowd is a ChickenPuppet, since makeCrowd adds nothing else.
                auto* puppet = static_cast<ChickenPuppet*>(static_cast<OvxBase*>(c));
                // The clamp stops each puppet at the target, and squaring k makes it start slowly.
                // At 30.25 s, s = 5/15 ≈ 0.33; a puppet with travelRate 1 has k² ≈ 0.11 of the way
                // to go.
                const auto k = static_cast<float>(std::clamp(s * puppet->travelRate, 0.0, 1.0));
                // The position is recomputed from home every tick rather than accumulated, so it
                // depends on time alone.
                puppet->basePosition = puppet->home + (target - puppet->home) * (k * k);
            }
        }
        // s only reaches 0.6 by the window's end, so the cannon stops short of CANNON_END_X.
        const Vector3 cannonAt = interpolateVector(Vector3(CANNON_X, 0.0f, 0.0f), Vector3(CANNON_END_X, 0.0f, 0.0f),
                                                   s, EASE_IN_QUADRATIC);
        for (EggCannonProp* layer : {cannonLayer0, cannonLayer1}) {
            layer->position = cannonAt;
            layer->update();
        }
        // For example, with dt = 0.03, four ticks reach 0.12 and reset, so a pluck sounds every
        // 0.12 s rather than every 0.1 s.
        pluckTimer += dt_;
        if (pluckTimer >= pluckInterval) {
            pluckTimer = 0.0; // the overshoot is dropped
            playChickenPluck(s);
        }
    }
    if (firesAt(SIXTH_CAPTION, time_, dt_))
        showCaption(text(scenetext::CUTSCENEINTRO6X6), 3.0);
    // The fade runs from 33.25 s to the close at DURATION, 35.25 s.
    fadeOutAndClose(FADE_OUT, DURATION, time_, dt_);
    // The base tick runs after all of this tick's positions have been written.
    Scene::tickContents(time_, dt_);
}
