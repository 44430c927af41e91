/*
 * Builds a still scene in the constructor (sky, station, mirrored planet, and two swarms of
 * chicken puppets with the egg cannon pair between them). tickContents then plays it with a few
 * fixed-time triggers: one long camera pan, two captions, a portal with its hum, and the fade and
 * close. Only portal and portalHum outlive a tick; the destructor stops the hum.
 */
#include "game/scenes/CutsceneIntro4.h"

#include "engine/core/RuntimeClass.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/EffectSupport.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/ObjectSounds.h"
#include "game/scenes/SceneAngles.h"
#include "game/scenes/SceneResource.h"
#include "game/scenes/SceneTexts.h"
#include "game/scenes/StationSky.h"
#include "game/scenes/props/ChickenPuppet.h"
#include "game/scenes/props/EggCannonProp.h"
#include "game/scenes/props/PortalProp.h"
#include "game/scenes/props/PropSprites.h"

#include <cmath>

OVX_DEFINE_CLASS_ID(CutsceneIntro4, Scene, 0xf9acfbfau)

namespace {

using namespace sceneangle;

constexpr int CAMERA_SINE_IN_OUT = 6;

constexpr uint32_t PORTAL_COLOUR = 0xff8000ffu;
constexpr float HUM_PITCH = 0.5f;

constexpr double CAMERA_MOVE = 0.1;
constexpr double FIRST_CAPTION = 1.1;
constexpr double SECOND_CAPTION = 17.1;
constexpr double PORTAL_OPENS = 25.1;
constexpr double FADE_OUT = 30.1;

// One swarm of `count` puppets on a disc around (cx, cy): the later ones
// nearer the centre and larger, drawn over the earlier.
void addSwarm(OvxBase* layer, int count, float cx, float cy, float outerRadius, float radiusShrink,
              float smallScale, float growth)
{
    // f runs from 0 to (count - 1) / count. For the first swarm (75 puppets, outer radius 200,
    // shrink 180, scale 0.4 + 0.4f), puppet 0 sits at radius 200 with scale 0.4, and puppet 74 at
    // about 22.4 with scale about 0.79.
    for (int i = 0; i < count; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(count);
        // effectRandomFraction is drawn three times per puppet in a fixed order, so moving a draw
        // changes the value that every later puppet gets.
        const auto angle = static_cast<float>(effectRandomFraction() * TWO_PI);
        const float radius = outerRadius - f * radiusShrink;
        // Its construction makes the puppet's own phase draw.
        auto* puppet = new ChickenPuppet(
            Vector3(cx + std::cos(angle) * radius, cy + std::sin(angle) * radius, 0.0f));
        const float s = smallScale + growth * f;
        puppet->scale = Vector3(s, s, s);
        // If the fraction lies in [0, 1), the tilt falls between -π/8 and +π/8.
        puppet->rotation.z = static_cast<float>(effectRandomFraction()) * QUARTER_PI - EIGHTH_PI;
        puppet->update();
        layer->addChild(puppet);
    }
}

} // namespace

CutsceneIntro4::CutsceneIntro4()
{
    musicStream = findSceneMusic(L"musicEggCannon");

    StationSky::addTo(backgroundLayer);

    auto* station = new Renderable();
    station->setQuad(findSceneSkin(L"deathstar:0"));
    station->position = Vector3(halfWidths(1), 0.0f, 0.0f);
    station->update();
    backgroundLayer->addChild(station);

    // The planet at depth -100, mirrored, placed and sized for the camera's
    // depth so that it stands at the same place on the screen.
    const float depth = sceneCamera()->position.z;
    const float ratio = (depth - (-100.0f)) / depth;
    auto* planet = new Renderable();
    planet->setQuad(findSceneSkin(L"planets:1"));
    planet->position = Vector3(static_cast<float>(LOGICAL_HALF_WIDTH * -1.15 / ratio),
                               static_cast<float>(LOGICAL_HALF_HEIGHT * -0.75 * ratio), -100.0f);
    planet->scale = Vector3(-ratio, ratio, ratio);
    planet->update();
    backgroundLayer->addChild(planet);

    const float cannonX = halfWidths(4.5);
    // The first swarm is added before the cannon pair and the second after it.
    addSwarm(backgroundLayer, FIRST_SWARM, cannonX - 250.0f, 200.0f, 200.0f, 180.0f, 0.4f, 0.4f);

    Texture* cannonFrames = findPropFrames(L"eggCannonCutscene");
    EggCannonProp::addPair(backgroundLayer, cannonFrames, Vector3(cannonX, 0.0f, 0.0f));

    addSwarm(backgroundLayer, SECOND_SWARM, cannonX + 150.0f, 100.0f, 250.0f, 225.0f, 0.7f, 0.3f);

    jumpCamera(halfWidths(-2), 0.0f, sceneCamera()->position.z);
}

CutsceneIntro4::~CutsceneIntro4()
{
    portalHum.stop(SoundEmitter::REPLACE_FADE);
}

void CutsceneIntro4::tickContents(double time_, double dt_)
{
    if (firesAt(CAMERA_MOVE, time_, dt_))
        moveCamera(halfWidths(4), 0.0f, CAMERA_SINE_IN_OUT, 20.0);
    if (firesAt(FIRST_CAPTION, time_, dt_))
        showCaption(text(scenetext::CUTSCENEINTRO4X1), 3.0);
    if (firesAt(SECOND_CAPTION, time_, dt_))
        showCaption(text(scenetext::CUTSCENEINTRO4X2), 4.0);
    if (firesAt(PORTAL_OPENS, time_, dt_)) {
        // Appended: it draws over everything.
        portal = new PortalProp(Vector3(static_cast<float>(4.0 * LOGICAL_HALF_WIDTH - 50.0), 0.0f, 0.0f), PORTAL_COLOUR,
                                true, 0.5f);
        backgroundLayer->addChild(portal);
        playSoundAt(findSceneSound(L"portalAppear"), Vector3(), 0.0f, 0.0f);
        // The hum plays at half volume and fades in over 3 s; FADE_OUT stops it over 1 s.
        portalHum.play(findSceneSound(L"plasmaMiss"), Vector3(), HUM_PITCH, 0.5f, 3.0);
    }
    if (firesAt(FADE_OUT, time_, dt_)) {
        fadeScreen(1.0f);
        portalHum.stop(1.0);
    }
    // The scene closes one second after the fade starts.
    if (firesAt(DURATION, time_, dt_))
        bFinished = 1;
    Scene::tickContents(time_, dt_);
}
