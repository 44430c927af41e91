#include "game/scenes/CutsceneSupernova.h"

#include "engine/core/RuntimeClass.h"
#include "engine/present/EffectSupport.h"
#include "engine/present/FlashSprite.h"
#include "engine/present/InterpolatedValue.h"
#include "engine/present/Quad.h"
#include "game/objects/GameControllerFace.h"
#include "game/objects/GameFaces.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/ExpandingRing.h"
#include "game/objects/effects/Starfield.h"
#include "game/scenes/SceneEvent.h"
#include "game/scenes/SceneResource.h"
#include "game/scenes/SceneTexts.h"
#include "game/scenes/props/SupernovaPlanet.h"

#include <algorithm>
#include <array>

OVX_DEFINE_CLASS_ID(CutsceneSupernova, Scene, 0xe51d69fdu)

namespace {

constexpr int RED_STARS = 1;
constexpr uint32_t RED = 0xffcc0000u;
constexpr int CAMERA_EASING = 6; // sine in-out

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

enum Action { FIRST_TREMOR, CAMERA_TO_STAR, CAMERA_TO_SHIP, COUNTDOWN, SUPERNOVA };

constexpr SceneLines LINES{scenetext::CUTSCENESUPERNOVA1};

// The rows in time order, split where a window's row stands between them.
constexpr std::array BEFORE_THE_TREMORS{LINES.first(8.1, 1, 2.0), sceneAction(11.1, FIRST_TREMOR),
                                        LINES.first(13.1, 2, 2.0), sceneAction(16.1, CAMERA_TO_STAR),
                                        LINES.caption(19.1, 3, 3.0)};
constexpr std::array DURING_THE_TREMORS{
    LINES.caption(27.1, 4, 3.0),   sceneAction(31.1, CAMERA_TO_SHIP), LINES.first(35.1, 5, 2.0),
    LINES.first(39.1, 6, 3.0),     LINES.caption(43.1, 7, 3.0),       LINES.caption(47.1, 8, 3.0),
    LINES.caption(51.1, 9, 3.0),   LINES.first(55.1, 10, 3.0),        LINES.first(59.1, 11, 4.0),
    LINES.first(64.1, 12, 3.0),    LINES.caption(68.1, 13, 3.0),      LINES.caption(72.1, 14, 4.0),
    LINES.caption(77.1, 15, 3.0),  LINES.caption(81.1, 16, 3.0),      LINES.caption(85.1, 17, 3.0),
    LINES.first(89.1, 18, 3.0),    LINES.caption(93.1, 19, 3.0),      LINES.caption(97.1, 20, 3.0),
    LINES.caption(101.1, 21, 3.0), sceneAction(101.1, COUNTDOWN)};
constexpr std::array AFTER_THE_TREMORS{LINES.caption(105.1, 22, 2.0),
                                       LINES.caption(108.1, 23, 2.0),
                                       LINES.caption(112.1, 24, 3.0),
                                       sceneAction(112.1, SUPERNOVA),
                                       sceneEnding(115.1, SceneEvent::FADE_OUT),
                                       sceneEnding(116.1, SceneEvent::CLOSE)};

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
    : PortalArrivalScene({Vector3(), RED, Vector3(halfWidths(2), 0.0f, 0.0f),
                          PortalFlight::SpinOut::SQUARED, halfWidths(2)})
{
    auto* stars = new Starfield(false);
    stars->setStyle(RED_STARS);
    backgroundLayer->addChild(stars);
    star = new SupernovaPlanet(Vector3(halfWidths(10), 0.0f, 0.0f));
    backgroundLayer->addChild(star);
}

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
        case FIRST_TREMOR:
            shakeCamera(0.1, 2.0);
            playOut(L"supernovaBlast", 0.5f, 0.5f);
            break;
        case CAMERA_TO_STAR:
        case COUNTDOWN: moveCamera(starAt.x, 0.0f, CAMERA_EASING, 3.0); break;
        case CAMERA_TO_SHIP: moveCamera(halfWidths(2), 0.0f, CAMERA_EASING, 3.0); break;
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
        }
    };

    tickArrival(time_, dt_);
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
