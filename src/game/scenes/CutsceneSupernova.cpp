#include "game/scenes/CutsceneSupernova.h"

#include "engine/core/RuntimeClass.h"
#include "engine/present/EffectSupport.h"
#include "engine/present/FlashSprite.h"
#include "engine/present/InterpolatedValue.h"
#include "engine/present/Quad.h"
#include "engine/present/SoundChannel.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/ExpandingRing.h"
#include "game/objects/effects/Starfield.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/PortalFlight.h"
#include "game/scenes/SceneEvent.h"
#include "game/scenes/SceneResource.h"
#include "game/scenes/SceneTexts.h"
#include "game/scenes/props/PortalProp.h"
#include "game/scenes/props/SupernovaPlanet.h"

#include <algorithm>
#include <array>

OVX_DEFINE_CLASS_ID(CutsceneSupernova, Scene, 0xe51d69fdu)

namespace {

constexpr int HALF_W = LOGICAL_WIDTH / 2;

constexpr int RED_STARS = 1;
constexpr uint32_t RED = 0xffcc0000u;
constexpr float PORTAL_SIZE = 2.0f;
constexpr float ARRIVAL_THRUST = 0.25f;
constexpr float HUM_PITCH = 0.5f;     // of the sound's own rate
constexpr double HUM_FADE_IN = 1.0;   // seconds
constexpr float HUM_PAN_SLIDE = 2.0f; // seconds, to the left
constexpr double HUM_FADE_OUT = 1.0;  // seconds
constexpr int CAMERA_EASING = 6;      // sine in-out
constexpr float GLIDE_LENGTH = 3.0f;  // seconds

// The first tremor window: a gap of 0.75 to 2 s after each tremor.
constexpr float CALM_SHARD_SCALE = 1.7f;
constexpr double CALM_SHAKE = 0.019;
constexpr double CALM_SHORTEST_GAP = 0.75, CALM_GAP_SPREAD = 1.25;
constexpr float CALM_BLAST_VOLUME = 0.25f;
constexpr float CALM_BLAST_PITCH = 0.55f;
// The second: over 10 s the gap shrinks from 1 to 0.1 s, the shards grow
// from 1 to 8, the blasts from silence to full and from half to normal pitch.
constexpr float BUILD_UP_LENGTH = 10.0f;

// Event and window times, scene seconds.
constexpr double GLIDE_START = 3.1, GLIDE_END = 6.1;
constexpr double CALM_START = 22.1, CALM_END = 101.1;
constexpr double BUILD_UP_START = 101.1, BUILD_UP_END = 112.1;

// The blast's three rings, outermost colour first, and the flash.
constexpr float RING_RADIUS = 1200.0f;
constexpr double RING_INNER_DELAY = 0.25; // of the life
constexpr struct {
    uint32_t colour;
    double speed; // life per second
} RINGS[] = {{0xffff8000u, 1.0}, {0xffffcc00u, 0.8}, {0xffffffffu, 0.6}};
constexpr float FLASH_SCALE = 16.0f;
constexpr double FLASH_RATE = 0.1; // progress per second

enum Action { PORTAL_OPENS, SHIP_COMES, PORTAL_CLOSES, FIRST_TREMOR, CAMERA_TO_STAR, CAMERA_TO_SHIP, COUNTDOWN,
              SUPERNOVA, FADE, CLOSE };

constexpr SceneEvent hero(double at, int line, double duration)
{
    return {at, SceneEvent::FIRST_SAYS, scenetext::CUTSCENESUPERNOVA1 + line - 1, duration, false};
}
constexpr SceneEvent caption(double at, int line, double duration)
{
    return {at, SceneEvent::CAPTION, scenetext::CUTSCENESUPERNOVA1 + line - 1, duration, false};
}
constexpr SceneEvent act(double at, Action a)
{
    return {at, SceneEvent::ACTION, a, 0.0, false};
}

// The rows in time order, split where a window's row stands between them.
constexpr std::array BEFORE_THE_GLIDE{act(1.1, PORTAL_OPENS), act(3.1, SHIP_COMES)};
constexpr std::array BEFORE_THE_TREMORS{act(6.1, PORTAL_CLOSES), hero(8.1, 1, 2.0), act(11.1, FIRST_TREMOR),
                                        hero(13.1, 2, 2.0), act(16.1, CAMERA_TO_STAR), caption(19.1, 3, 3.0)};
constexpr std::array DURING_THE_TREMORS{
    caption(27.1, 4, 3.0),  act(31.1, CAMERA_TO_SHIP), hero(35.1, 5, 2.0),     hero(39.1, 6, 3.0),
    caption(43.1, 7, 3.0),  caption(47.1, 8, 3.0),     caption(51.1, 9, 3.0),  hero(55.1, 10, 3.0),
    hero(59.1, 11, 4.0),    hero(64.1, 12, 3.0),       caption(68.1, 13, 3.0), caption(72.1, 14, 4.0),
    caption(77.1, 15, 3.0), caption(81.1, 16, 3.0),    caption(85.1, 17, 3.0), hero(89.1, 18, 3.0),
    caption(93.1, 19, 3.0), caption(97.1, 20, 3.0),    caption(101.1, 21, 3.0), act(101.1, COUNTDOWN)};
constexpr std::array AFTER_THE_TREMORS{caption(105.1, 22, 2.0), caption(108.1, 23, 2.0),
                                       caption(112.1, 24, 3.0), act(112.1, SUPERNOVA),
                                       act(115.1, FADE),        act(116.1, CLOSE)};

// A sound with its own volume and pitch that plays out: a temporary emitter
// lets go of its channel at once.
void playOut(const wchar_t* name, float volume, float pitch)
{
    SoundEmitter emitter;
    emitter.play(findSceneSound(name), Vector3(0.0f, 0.0f, 0.0f), pitch, volume, 0.0);
    emitter.release();
}

} // namespace

CutsceneSupernova::CutsceneSupernova()
{
    auto* stars = new Starfield(false);
    stars->setStyle(RED_STARS);
    backgroundLayer->addChild(stars);
    star = new SupernovaPlanet(Vector3(static_cast<float>(10 * HALF_W), 0.0f, 0.0f));
    backgroundLayer->addChild(star);
}

// The emitter, a member, fades the hum as it goes.
CutsceneSupernova::~CutsceneSupernova() = default;

bool CutsceneSupernova::tremorDue(double dt_)
{
    tremorClock += dt_;
    if (tremorClock < tremorInterval)
        return false;
    tremorClock = 0.0;
    return true;
}

void CutsceneSupernova::tremble(float shardScale, double shake, double nextInterval, float volume, float pitch)
{
    star->addLightShard(shardScale);
    shakeCamera(shake, nextInterval);
    tremorInterval = nextInterval;
    playOut(L"supernovaBlast", volume, pitch);
}

void CutsceneSupernova::tickContents(double time_, double dt_)
{
    const Vector3 starAt = star->position;
    auto action = [&](int a) {
        switch (a) {
        case PORTAL_OPENS:
            portal = new PortalProp(Vector3(0.0f, 0.0f, 0.0f), RED, true, PORTAL_SIZE); // opening
            backgroundLayer->addChild(portal);
            playSoundAt(findSceneSound(L"portalAppear"), Vector3(static_cast<float>(HALF_W / 2), 0.0f, 0.0f), 0.0f,
                        0.0f);
            hum.play(findSceneSound(L"plasmaMiss"), Vector3(0.0f, 0.0f, 0.0f), HUM_PITCH, 1.0f, HUM_FADE_IN);
            break;
        case SHIP_COMES: {
            auto* ship = new HeroShip();
            ship->thrust.setValue(ARRIVAL_THRUST);
            backgroundLayer->addChild(ship);
            firstSpeaker = ship;
            if (hum.channel)
                hum.channel->setPan(-1.0f, HUM_PAN_SLIDE);
            playSound(findSceneSound(L"skid"), 1.0f);
            moveCamera(static_cast<float>(2 * HALF_W), 0.0f, CAMERA_EASING, 3.0);
            break;
        }
        case PORTAL_CLOSES:
            if (portal)
                portal->local_setState(PortalProp::CLOSING, 0);
            playSoundAt(findSceneSound(L"portalDisappear"), Vector3(static_cast<float>(-HALF_W), 0.0f, 0.0f), 0.0f,
                        0.0f);
            hum.stop(HUM_FADE_OUT);
            break;
        case FIRST_TREMOR:
            shakeCamera(0.1, 2.0);
            playOut(L"supernovaBlast", 0.5f, 0.5f);
            break;
        case CAMERA_TO_STAR:
        case COUNTDOWN: moveCamera(starAt.x, 0.0f, CAMERA_EASING, 3.0); break;
        case CAMERA_TO_SHIP: moveCamera(static_cast<float>(2 * HALF_W), 0.0f, CAMERA_EASING, 3.0); break;
        case SUPERNOVA: {
            auto* ringSkin = dynamic_cast<Quad*>(findSceneSkin(L"ringB:0"));
            if (ringSkin) {
                for (const auto& ring : RINGS)
                    backgroundLayer->addChild(new ExpandingRing(ringSkin, starAt, ring.colour, RING_RADIUS,
                                                                RING_INNER_DELAY, ring.speed));
            }
            backgroundLayer->addChild(
                new FlashSprite(findSceneSkin(L"flareBig:0"), starAt, 0xffffffffu, FLASH_SCALE, FLASH_RATE));
            // The game's background on this machine only: the scene runs on
            // no other, and a call on every machine may not start here.
            if (GameControllerFace* gc = currentGameController())
                gc->shakeBackground(JOLT_AMPLITUDE, JOLT_SECONDS);
            playSoundAt(findSceneSound(L"explosionBoss"), Vector3(0.0f, 0.0f, 0.0f), -0.5f, -0.5f);
            break;
        }
        case FADE:
            fadeScreen(1.0f);
            endMusic();
            break;
        case CLOSE: bFinished = 1; break;
        }
    };

    runSceneEvents(*this, BEFORE_THE_GLIDE, time_, dt_, action);
    PortalFlight::growOutOf(firstSpeaker, time_, GLIDE_START, GLIDE_END, GLIDE_LENGTH, Vector3(0.0f, 0.0f, 0.0f),
                            Vector3(static_cast<float>(2 * HALF_W), 0.0f, 0.0f), PortalFlight::SpinOut::SQUARED);
    runSceneEvents(*this, BEFORE_THE_TREMORS, time_, dt_, action);
    if (inWindow(time_, CALM_START, CALM_END) && tremorDue(dt_)) {
        const double next = CALM_SHORTEST_GAP + CALM_GAP_SPREAD * effectRandomFraction();
        tremble(CALM_SHARD_SCALE, CALM_SHAKE, next, CALM_BLAST_VOLUME, CALM_BLAST_PITCH);
    }
    runSceneEvents(*this, DURING_THE_TREMORS, time_, dt_, action);
    if (inWindow(time_, BUILD_UP_START, BUILD_UP_END) && tremorDue(dt_)) {
        const float p = std::clamp(windowTime(time_, BUILD_UP_START) / BUILD_UP_LENGTH, 0.0f, 1.0f);
        tremble(1.0f + 7.0f * p, 0.01 + 0.09 * p, 1.0 - 0.9 * p, p, 0.5f + 0.5f * p);
    }
    runSceneEvents(*this, AFTER_THE_TREMORS, time_, dt_, action);
    Scene::tickContents(time_, dt_);
}
