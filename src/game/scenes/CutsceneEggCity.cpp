/*
 * Runs the egg-city cutscene on a fixed timeline. The constructor builds the starfield, the black
 * hole, the hero ship, the city sprite and the swarm node, and starts a camera pan. Each
 * tickContents moves the hero, the city and the swarm through SceneMotion windows keyed to scene
 * seconds. It then fires EVENTS through runSceneEvents, whose action callback drives the rumble,
 * the camera, the thrust and the whistles. The swarm takes its batch origins from batchPoint,
 * which reads the city sprite and the cityBase that tickContents keeps moving.
 */
#include "game/scenes/CutsceneEggCity.h"

#include "engine/core/RuntimeClass.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/EffectSupport.h"
#include "engine/present/Skin.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/Starfield.h"
#include "game/objects/glow/EnergyPull.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/SceneEvent.h"
#include "game/scenes/SceneMotion.h"
#include "game/scenes/SceneResource.h"
#include "game/scenes/SceneTexts.h"

#include <array>
#include <cmath>
#include <numbers>

OVX_DEFINE_CLASS_ID(CutsceneEggCity, Scene, 0xea0a56a6u)

namespace {

constexpr double RUMBLE_FADE_IN = 5.0;  // seconds
constexpr double RUMBLE_FADE_OUT = 5.0; // seconds
constexpr float CITY_SCALE = 0.5f;
// Scales u and v in batchPoint: each is 2*0.75*r - 0.75, so a random fraction r of 0.5 gives 0
// (the centre) and r of 0 gives -0.75.
constexpr double BATCH_SPREAD = 0.75; // of the city's half extents, either way
constexpr double SWARM_LOUDNESS_TIME = 15.0; // seconds to full loudness

constexpr SceneMotion HERO_CROSSES{10.1, 25.1};
constexpr SceneMotion HERO_LOOKS_BACK{26.1, 26.6};
constexpr SceneMotion HERO_TURNS_FORWARD{27.1, 27.6};
constexpr SceneMotion CITY_COMES{34.1, 37.1};
constexpr SceneMotion SWARM{46.1, 61.1};

enum Action { RUMBLE_STARTS, CAMERA_ACROSS, RUMBLE_ENDS, HERO_SLOWS, WHISTLE, CAMERA_TO_CITY };

constexpr SceneLines LINES{scenetext::CUTSCENEEGGCITY1};

// The times line up with the motions above: the whistles at 26.1 and 27.1 open HERO_LOOKS_BACK and
// HERO_TURNS_FORWARD, CAMERA_TO_CITY starts with CITY_COMES at 34.1, and the close at 61.1 is also
// SWARM's end.
constexpr std::array EVENTS{
    sceneAction(0.1, RUMBLE_STARTS),
    sceneAction(10.1, CAMERA_ACROSS),
    LINES.first(13.1, 1, 2.0, true),
    sceneAction(13.1, RUMBLE_ENDS),
    LINES.first(16.1, 2, 2.0, true),
    LINES.first(20.1, 3, 2.0, false),
    LINES.caption(23.1, 4, 2.0),
    sceneAction(23.1, HERO_SLOWS),
    sceneAction(26.1, WHISTLE),
    sceneAction(27.1, WHISTLE),
    LINES.first(29.1, 5, 3.0, false),
    LINES.first(33.1, 6, 2.0, false),
    sceneAction(34.1, CAMERA_TO_CITY),
    LINES.caption(38.1, 7, 3.0),
    LINES.caption(42.1, 8, 3.0),
    LINES.caption(55.1, 9, 3.0),
    sceneEnding(59.1, SceneEvent::FADE_SCREEN),
    sceneEnding(61.1, SceneEvent::CLOSE),
};

} // namespace

// The lambda calls batchPoint, which dereferences citySprite and its skin, so it can give a point
// only after the body below has set citySprite; the swarm does not step until 46.1 s.
CutsceneEggCity::CutsceneEggCity()
    : swarm(CHICKENS_PER_BATCH, [this] { return batchPoint(); }),
      cityBase(halfWidths(8), halfHeights(0.5), 0.0f)
{
    musicStream = findSceneMusic(L"musicTheme");
    backgroundLayer->addChild(new Starfield(false));
    // The black hole.
    backgroundLayer->addChild(new EnergyPull(Vector3(0.0f, halfHeights(1), 0.0f), 2, 1.0, 10.0, 6.0f));

    auto* heroShip = new HeroShip();
    heroShip->position = Vector3(halfWidths(-5), 0.0f, 0.0f);
    heroShip->thrust.rate = EASED_THRUST_RATE;
    heroShip->thrust.setValue(1.0f);
    backgroundLayer->addChild(heroShip);
    firstSpeaker = heroShip;

    citySprite = new Renderable();
    citySprite->setQuad(findSceneSkin(L"bossEggCity:0"));
    citySprite->rotation.z = static_cast<float>(std::numbers::pi / 8);
    citySprite->setScaleUniform(CITY_SCALE);
    // cos(0) is 1, so base + BOB here is the same position tickContents sets at time 0, and the
    // first frame does not jump.
    citySprite->position = Vector3(cityBase.x, cityBase.y + BOB, cityBase.z); // the bob at time 0
    citySprite->update();
    addChild(citySprite);
    swarm.node = new OvxBase();
    addChild(swarm.node);

    // The camera starts at halfWidths(4) and pans to halfWidths(-3) over 10 s; CAMERA_ACROSS at
    // 10.1 takes it back to halfWidths(4) over 12 s while the hero crosses.
    jumpCamera(halfWidths(4), 0.0f, sceneCamera()->position.z);
    moveCamera(halfWidths(-3), 0.0f, 3, 10.0);
}

CutsceneEggCity::~CutsceneEggCity() = default;

Vector3 CutsceneEggCity::batchPoint() const
{
    // The point lies on a scaled ellipse: x is offset by u*halfW*cos a and y by v*halfH*sin a.
    // With u = 0.5 and a = 0, the point is half of halfW to the right of cityBase.
    const double a = 2 * std::numbers::pi * effectRandomFraction();
    const double v = 2 * BATCH_SPREAD * effectRandomFraction() - BATCH_SPREAD;
    const double u = 2 * BATCH_SPREAD * effectRandomFraction() - BATCH_SPREAD;
    const Skin* skin = citySprite->pSkin;
    const double halfW = skin->skinWidth / 2.0 * citySprite->scale.x;
    const double halfH = skin->skinHeight / 2.0 * citySprite->scale.y;
    return Vector3(static_cast<float>(cityBase.x + u * halfW * std::cos(a)),
                   static_cast<float>(cityBase.y + v * halfH * std::sin(a)), cityBase.z);
}

void CutsceneEggCity::tickContents(double time_, double dt_)
{
    // The bob is recomputed about cityBase on every tick, so CITY_COMES only has to move
    // cityBase.x; at time pi the city sits BOB below its base.
    citySprite->position = Vector3(cityBase.x, cityBase.y + BOB * static_cast<float>(std::cos(time_)), cityBase.z);
    citySprite->update();

    CutsceneShip* heroShip = firstSpeaker;
    if (HERO_CROSSES.runsAt(time_)) {
        const double e = SceneMotion::easeOut(HERO_CROSSES.progress(time_));
        // From 10.1 to 25.1 the eased progress carries the hero from -4.1 to 4 logical half
        // widths.
        heroShip->position =
            Vector3(SceneMotion::between(-4.1 * LOGICAL_HALF_WIDTH, 4 * LOGICAL_HALF_WIDTH, e), 0.0f, 0.0f);
    }
    if (HERO_LOOKS_BACK.runsAt(time_))
        heroShip->heading = HERO_LOOKS_BACK.turnFromZero(time_, 2.0);
    if (HERO_TURNS_FORWARD.runsAt(time_))
        heroShip->heading = HERO_TURNS_FORWARD.turnBackToZero(time_, 2.0);
    if (CITY_COMES.runsAt(time_)) {
        const double e = SceneMotion::easeOut(CITY_COMES.progress(time_));
        // The city eases from 5.5 to 5.0 logical half widths over 3 s; before 34.1 cityBase.x
        // keeps the halfWidths(8) set in the constructor.
        cityBase.x = SceneMotion::between(5.5 * LOGICAL_HALF_WIDTH, 5.0 * LOGICAL_HALF_WIDTH, e);
    }
    if (SWARM.runsAt(time_)) {
        const auto loudness = static_cast<float>((time_ - SWARM.start) / SWARM_LOUDNESS_TIME);
        swarm.step(dt_, loudness, heroShip->position);
    }

    runSceneEvents(*this, EVENTS, time_, dt_, [&](int action) {
        switch (action) {
        case RUMBLE_STARTS:
            rumble.play(findSceneSound(L"rumble"), Vector3(0.0f, 0.0f, 0.0f), 1.0f, 1.0f, RUMBLE_FADE_IN);
            break;
        case CAMERA_ACROSS: moveCamera(halfWidths(4), 0.0f, 6, 12.0); break;
        case RUMBLE_ENDS: rumble.stop(RUMBLE_FADE_OUT); break;
        case HERO_SLOWS: heroShip->thrust.setTarget(SLOW_THRUST); break;
        case WHISTLE: playSound(findSceneSound(L"whistle"), 1.0f); break;
        case CAMERA_TO_CITY: moveCamera(halfWidths(4.5), 0.0f, 6, 3.0); break;
        }
    });
    // The base tick runs after the moves and events above, so it works with this tick's positions
    // and targets.
    Scene::tickContents(time_, dt_);
}
