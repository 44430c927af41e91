#include "game/scenes/CutsceneBurgerHQ.h"

#include "engine/core/RuntimeClass.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/InterpolatedValue.h"
#include "engine/present/SoundChannel.h"
#include "engine/present/VectorEasing.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/Starfield.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/PortalFlight.h"
#include "game/scenes/SceneResource.h"
#include "game/scenes/SceneTexts.h"
#include "game/scenes/props/DroidEngineProp.h"
#include "game/scenes/props/FoodBubbleProp.h"
#include "game/scenes/props/PortalProp.h"
#include "game/scenes/props/SpaceBurgerProp.h"
#include "game/scenes/props/Sun.h"

#include <cmath>
#include <cstdint>

OVX_DEFINE_CLASS_ID(CutsceneBurgerHQ, Scene, 0xb870f05au)

namespace {

constexpr int HALF_W = LOGICAL_WIDTH / 2;
constexpr int HALF_H = LOGICAL_HEIGHT / 2;

// A fractional multiple of the half screen, computed in doubles.
constexpr float halvesW(double k)
{
    return static_cast<float>(k * HALF_W);
}
constexpr float halvesH(double k)
{
    return static_cast<float>(k * HALF_H);
}

// Event and window times, scene seconds.
constexpr double PORTAL_OPENS = 1.1;
constexpr double SHIP_OUT = 3.1;
constexpr double EMERGE_END = 6.1;
constexpr double PORTAL_CLOSES = 6.1;
constexpr double BURGERS_LOOK = 16.1;
constexpr double LOOK_BACK = 20.1;
constexpr double DROID_ARRIVES = 107.1;
constexpr double GLIDE_START = 110.1;
constexpr double GLIDE_END = 115.1;
constexpr double BUBBLES = 112.1;
constexpr double DRIFT_END = 142.1; // outlasts the scene
constexpr double DROID_OPENS = 115.1;
constexpr double RISE_END = 118.1;
constexpr double CENTRE_LOOK = 120.1;
constexpr double DROID_CLOSES = 125.1;
constexpr double LEAVE_END = 130.1;
constexpr double FADE_OUT = 131.1;
constexpr double CLOSE = 133.1;

// Who says what when: the hero's lines (bubble to the left) and captions.
struct Line {
    double at;
    int key; // n of CUTSCENEBURGERHQn
    double seconds;
    bool bCaption;
};
constexpr Line LINES[] = {
    {8.1, 1, 3.0, false},   {12.1, 2, 3.0, false},  {23.1, 3, 3.0, false},  {27.1, 4, 4.0, true},
    {32.1, 5, 4.0, true},   {37.1, 6, 4.0, true},   {42.1, 7, 3.0, false},  {46.1, 8, 4.0, false},
    {51.1, 9, 4.0, false},  {56.1, 10, 4.0, false}, {61.1, 11, 2.0, false}, {64.1, 12, 2.0, true},
    {67.1, 13, 4.0, true},  {73.1, 14, 4.0, true},  {78.1, 15, 2.0, false}, {81.1, 16, 4.0, true},
    {86.1, 17, 4.0, true},  {91.1, 18, 4.0, true},  {96.1, 19, 4.0, true},  {103.1, 20, 3.0, true},
    {127.1, 21, 3.0, true},
};

// The storage field, drawn in this order.
struct Burger {
    double x, y; // multiples of the half screen
    float scale;
    float roll; // radians about the view axis
    uint32_t colour;
};
constexpr float PI = InterpolatedValue::PI;
constexpr Burger BURGERS[] = {
    {0.0, 0.0, 1.0f, 0.0f, 0xffffffffu},         {2.0, -0.5, 1.0f, -PI / 32, 0xffffffffu},
    {3.5, -1.0, 1.5f, PI / 64, 0xffffffffu},     {2.75, -0.25, 0.65f, PI / 32, 0xffddddddu},
    {2.5, 0.5, 0.75f, PI / 16, 0xffddddddu},     {1.75, 0.75, 0.5f, -PI / 32, 0xffbbbbbbu},
    {3.0, 1.0, 0.4f, PI / 64, 0xff808080u},
};

constexpr int CYAN_STARS = 3;
constexpr float SUN_SCALE = 2.0f;
constexpr float GLOW_SCALE = 4.0f;
constexpr uint32_t GLOW_COLOUR = 0xff00ff00u;
constexpr uint32_t PORTAL_COLOUR = 0xff0080ffu;
constexpr float PORTAL_SIZE = 2.0f;
constexpr float HUM_PITCH = 0.5f;         // of the sound's own rate
constexpr double HUM_FADE_IN = 1.0;       // seconds
constexpr float HUM_PAN_SLIDE = 2.0f;     // seconds, to full left
constexpr double HUM_FADE_OUT = 1.0;      // seconds
constexpr float SHIP_THRUST = 0.25f;
constexpr float EMERGE_LENGTH = 3.0f;     // seconds
constexpr int CAMERA_EASING = 6;          // sine in-out
constexpr double CAMERA_MOVE = 3.0;       // seconds
constexpr float BUBBLE_SPACING = 50.0f;   // units
constexpr double BUBBLE_DRIFT = 150.0;    // units per second, to the left
constexpr float POP_PITCH_HIGH = 0.5f;    // pitch 1 to 1.5
constexpr float DROID_Y = -50.0f;
constexpr float DROID_RISE = 100.0f;      // units
constexpr float GLIDE_LENGTH = 5.0f;      // seconds
constexpr float RISE_LENGTH = 3.0f;       // seconds
constexpr float LEAVE_LENGTH = static_cast<float>(LEAVE_END) - static_cast<float>(DROID_CLOSES);
constexpr int LEAVE_EASING = 2;           // quadratic in, as interpolateVector numbers it

const Vector3 PORTAL_AT(static_cast<float>(-3 * HALF_W), 0.0f, 0.0f);
const Vector3 EMERGE_TO(halvesW(-0.5), -50.0f, 0.0f);
const float DROID_AWAY_X = halvesW(1.6); // the bubbles start here too
const float DROID_STOP_X = halvesW(0.5);

float clamp01(float x)
{
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

float easeOut(float p)
{
    return 1.0f - (1.0f - p) * (1.0f - p);
}

float sineInOut(float p)
{
    return 0.5f + 0.5f * std::sin(PI * p + InterpolatedValue::THREE_HALF_PI);
}

} // namespace

CutsceneBurgerHQ::CutsceneBurgerHQ()
{
    auto* stars = new Starfield(false);
    stars->setStyle(CYAN_STARS);
    backgroundLayer->addChild(stars);
    backgroundLayer->addChild(new Sun(Vector3(static_cast<float>(-5 * HALF_W), 0.0f, 0.0f), 0xffffffffu,
                                      L"godcorona1:0", GLOW_SCALE, GLOW_COLOUR, SUN_SCALE));
    bubbleGroup = new OvxBase();
    backgroundLayer->addChild(bubbleGroup);
    for (const Burger& b : BURGERS) {
        auto* burger = new SpaceBurgerProp();
        burger->position = Vector3(halvesW(b.x), halvesH(b.y), 0.0f);
        burger->rotation.z = b.roll;
        burger->color = b.colour;
        burger->setScaleUniform(b.scale);
        backgroundLayer->addChild(burger);
    }
    // Over the place where the portal will open.
    jumpCamera(PORTAL_AT.x, PORTAL_AT.y, sceneCamera()->position.z);
}

// The emitter, a member, fades the hum as it goes.
CutsceneBurgerHQ::~CutsceneBurgerHQ() = default;

void CutsceneBurgerHQ::driftBubbles(double dt_)
{
    for (BasicLink* c = bubbleGroup->firstChild; c; c = c->next) {
        if (c->bDead)
            continue;
        auto* bubble = static_cast<FoodBubbleProp*>(c);
        bubble->home.x = static_cast<float>(bubble->home.x - BUBBLE_DRIFT * dt_);
        if (bubble->home.x < 0.0f) {
            bubble->bDead = true;
            playSoundAt(findSceneSound(L"bubblePop"), Vector3(), 0.0f, POP_PITCH_HIGH);
        }
    }
}

void CutsceneBurgerHQ::tickContents(double time_, double dt_)
{
    auto* ship = firstSpeaker;
    if (firesAt(PORTAL_OPENS, time_, dt_)) {
        portal = new PortalProp(PORTAL_AT, PORTAL_COLOUR, true, PORTAL_SIZE);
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
        moveCamera(halvesW(-0.25), 0.0f, CAMERA_EASING, CAMERA_MOVE);
    }
    PortalFlight::growOutOf(ship, time_, SHIP_OUT, EMERGE_END, EMERGE_LENGTH, PORTAL_AT, EMERGE_TO,
                            PortalFlight::SpinOut::LINEAR);
    if (firesAt(PORTAL_CLOSES, time_, dt_)) {
        if (portal)
            portal->local_setState(PortalProp::CLOSING, 0);
        playSoundAt(findSceneSound(L"portalDisappear"), Vector3(static_cast<float>(-HALF_W), 0.0f, 0.0f), 0.0f,
                    0.0f);
        hum.stop(HUM_FADE_OUT);
    }
    for (const Line& line : LINES) {
        if (!firesAt(line.at, time_, dt_))
            continue;
        const std::wstring said = text(scenetext::CUTSCENEBURGERHQ1 + line.key - 1);
        if (line.bCaption)
            showCaption(said, line.seconds);
        else
            sayFirst(true, said, line.seconds);
    }
    if (firesAt(BURGERS_LOOK, time_, dt_))
        moveCamera(halvesW(2.5), 0.0f, CAMERA_EASING, CAMERA_MOVE);
    if (firesAt(LOOK_BACK, time_, dt_))
        moveCamera(halvesW(-0.25), 0.0f, CAMERA_EASING, CAMERA_MOVE);
    if (firesAt(DROID_ARRIVES, time_, dt_)) {
        moveCamera(DROID_STOP_X, 0.0f, CAMERA_EASING, CAMERA_MOVE);
        droid = new DroidEngineProp();
        droid->setQuad(findSceneSkin(L"droidCutscene:0"));
        backgroundLayer->insertChildBefore(droid, bubbleGroup);
        droid->home = Vector3(static_cast<float>(4 * HALF_W), 0.0f, 0.0f);
    }
    if (droid && inWindow(time_, GLIDE_START, GLIDE_END)) {
        const float e = easeOut(clamp01(windowTime(time_, GLIDE_START) / GLIDE_LENGTH));
        droid->home = Vector3(DROID_AWAY_X + e * (DROID_STOP_X - DROID_AWAY_X), DROID_Y, 0.0f);
    }
    if (firesAt(BUBBLES, time_, dt_)) {
        for (int k = 0; k < NUM_BUBBLES; ++k) {
            auto* bubble = new FoodBubbleProp();
            bubble->home = Vector3(DROID_AWAY_X + BUBBLE_SPACING * static_cast<float>(k), DROID_Y, 0.0f);
            bubbleGroup->addChild(bubble);
        }
    }
    if (inWindow(time_, BUBBLES, DRIFT_END))
        driftBubbles(dt_);
    if (droid && firesAt(DROID_OPENS, time_, dt_))
        droid->setQuad(findSceneSkin(L"droidCutscene:1"));
    if (droid && inWindow(time_, DROID_OPENS, RISE_END)) {
        const float s = sineInOut(clamp01(windowTime(time_, DROID_OPENS) / RISE_LENGTH));
        droid->home = Vector3(DROID_STOP_X, DROID_Y + DROID_RISE * s, 0.0f);
    }
    if (firesAt(CENTRE_LOOK, time_, dt_))
        moveCamera(0.0f, 0.0f, CAMERA_EASING, CAMERA_MOVE);
    if (droid && firesAt(DROID_CLOSES, time_, dt_))
        droid->setQuad(findSceneSkin(L"droidCutscene:2"));
    if (droid && inWindow(time_, DROID_CLOSES, LEAVE_END)) {
        const float p = windowTime(time_, DROID_CLOSES) / LEAVE_LENGTH;
        droid->home = interpolateVector(Vector3(DROID_STOP_X, DROID_Y + DROID_RISE, 0.0f),
                                        Vector3(DROID_AWAY_X, DROID_Y + DROID_RISE, 0.0f), p, LEAVE_EASING);
    }
    if (firesAt(FADE_OUT, time_, dt_)) {
        fadeScreen(1.0f);
        endMusic();
    }
    if (firesAt(CLOSE, time_, dt_))
        bFinished = 1;
    Scene::tickContents(time_, dt_);
}
