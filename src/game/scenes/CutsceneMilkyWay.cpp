#include "game/scenes/CutsceneMilkyWay.h"

#include "engine/core/RuntimeClass.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/InterpolatedValue.h"
#include "engine/present/SoundChannel.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/Starfield.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/PortalFlight.h"
#include "game/scenes/SceneResource.h"
#include "game/scenes/SceneTexts.h"
#include "game/scenes/props/PortalProp.h"
#include "game/scenes/props/Sun.h"

#include <cstdint>

OVX_DEFINE_CLASS_ID(CutsceneMilkyWay, Scene, 0x35de3351u)

namespace {

constexpr int HALF_W = LOGICAL_WIDTH / 2;
constexpr int HALF_H = LOGICAL_HEIGHT / 2;

// Event and window times, scene seconds.
constexpr double PORTAL_OPENS = 1.1;
constexpr double SHIP_OUT = 3.1;
constexpr double EMERGE_END = 6.1;
constexpr double PORTAL_CLOSES = 6.1;
constexpr double FADE_OUT = 62.1;
constexpr double CLOSE = 64.1;

// The hero's lines, bubble to the right, and the captions.
struct Line {
    double at;
    int key; // n of CUTSCENEMILKYWAYn
    double seconds;
    bool bCaption;
};
constexpr Line LINES[] = {
    {10.1, 1, 3.0, false}, {14.1, 2, 3.0, false}, {18.1, 3, 3.0, true},   {22.1, 4, 4.0, true},
    {27.1, 5, 4.0, true},  {32.1, 6, 3.0, true},  {36.1, 7, 2.0, false},  {39.1, 8, 2.0, false},
    {42.1, 9, 3.0, false}, {46.1, 10, 3.0, false}, {55.1, 11, 2.0, false}, {58.1, 12, 3.0, false},
};

// Half turns of half a second each: from heading 0 to pi, or back.
struct HalfTurn {
    double start, end;
    bool bBack;
};
constexpr HalfTurn TURNS[] = {{8.1, 8.6, false},   {9.1, 9.6, true},    {50.1, 50.6, false},
                              {50.6, 51.1, true},  {51.6, 52.1, false}, {53.1, 53.6, true}};
constexpr float TURN_RATE = 2.0f; // progress per second
constexpr double WHISTLES[] = {50.1, 50.6, 51.6, 53.1};

constexpr float SUN_SCALE = 2.0f;
constexpr float GLOW_SCALE = 4.0f;
constexpr uint32_t GLOW_COLOUR = 0xffffff00u;
constexpr float PORTAL_SIZE = 2.0f;
constexpr float HUM_PITCH = 0.5f;     // of the sound's own rate
constexpr double HUM_FADE_IN = 1.0;   // seconds
constexpr float HUM_PAN_SLIDE = 2.0f; // seconds, to full left
constexpr double HUM_FADE_OUT = 1.0;  // seconds
constexpr float SHIP_THRUST = 0.25f;
constexpr float EMERGE_LENGTH = 3.0f; // seconds
constexpr int CAMERA_EASING = 6;      // sine in-out
constexpr double CAMERA_MOVE = 3.0;   // seconds

const Vector3 PORTAL_AT(static_cast<float>(-3 * HALF_W), 0.0f, 0.0f);

} // namespace

CutsceneMilkyWay::CutsceneMilkyWay()
{
    backgroundLayer->addChild(new Starfield(false));
    backgroundLayer->addChild(new Sun(Vector3(static_cast<float>(-HALF_W), static_cast<float>(HALF_H), 0.0f),
                                      0xffffffffu, L"godcorona2:0", GLOW_SCALE, GLOW_COLOUR, SUN_SCALE));
    jumpCamera(PORTAL_AT.x, PORTAL_AT.y, sceneCamera()->position.z);
}

// The emitter, a member, fades the hum as it goes.
CutsceneMilkyWay::~CutsceneMilkyWay() = default;

void CutsceneMilkyWay::tickContents(double time_, double dt_)
{
    auto* ship = firstSpeaker;
    if (firesAt(PORTAL_OPENS, time_, dt_)) {
        portal = new PortalProp(PORTAL_AT, PortalProp::PLAIN_BLUE, true, PORTAL_SIZE);
        backgroundLayer->addChild(portal);
        playSoundAt(findSceneSound(L"portalAppear"), Vector3(static_cast<float>(HALF_W / 2), 0.0f, 0.0f), 0.0f,
                    0.0f);
        hum.play(findSceneSound(L"plasmaMiss"), Vector3(), HUM_PITCH, 1.0f, HUM_FADE_IN);
    }
    if (firesAt(SHIP_OUT, time_, dt_)) {
        ship = new HeroShip();
        ship->thrust.setValue(SHIP_THRUST);
        backgroundLayer->addChild(ship);
        firstSpeaker = ship;
        if (hum.channel)
            hum.channel->setPan(-1.0f, HUM_PAN_SLIDE);
        playSound(findSceneSound(L"skid"), 1.0f);
        moveCamera(0.0f, 0.0f, CAMERA_EASING, CAMERA_MOVE);
    }
    PortalFlight::growOutOf(ship, time_, SHIP_OUT, EMERGE_END, EMERGE_LENGTH, PORTAL_AT, Vector3(),
                            PortalFlight::SpinOut::LINEAR);
    if (firesAt(PORTAL_CLOSES, time_, dt_)) {
        if (portal)
            portal->local_setState(PortalProp::CLOSING, 0);
        playSoundAt(findSceneSound(L"portalDisappear"), Vector3(static_cast<float>(-HALF_W), 0.0f, 0.0f), 0.0f,
                    0.0f);
        hum.stop(HUM_FADE_OUT);
    }
    for (double at : WHISTLES)
        if (firesAt(at, time_, dt_))
            playSound(findSceneSound(L"whistle"), 1.0f);
    // Each turn takes its heading afresh from its own formula.
    for (const HalfTurn& turn : TURNS) {
        if (!ship || !inWindow(time_, turn.start, turn.end))
            continue;
        const float f = TURN_RATE * windowTime(time_, turn.start);
        constexpr float PI = InterpolatedValue::PI;
        ship->heading = turn.bBack ? PI + (0.0f - PI) * f : PI * f;
    }
    for (const Line& line : LINES) {
        if (!firesAt(line.at, time_, dt_))
            continue;
        const std::wstring said = text(scenetext::CUTSCENEMILKYWAY1 + line.key - 1);
        if (line.bCaption)
            showCaption(said, line.seconds);
        else
            sayFirst(false, said, line.seconds);
    }
    if (firesAt(FADE_OUT, time_, dt_)) {
        fadeScreen(1.0f);
        endMusic();
    }
    if (firesAt(CLOSE, time_, dt_))
        bFinished = 1;
    Scene::tickContents(time_, dt_);
}
