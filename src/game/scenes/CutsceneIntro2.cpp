/*
 * Plays a fixed 165.5 s cutscene from two tables: EVENTS holds one-shot actions (camera moves,
 * captions, speech, beeps, the portal, creating and deleting ships, the fade and the close), and
 * MOTIONS holds time windows in which a ship's pose is recomputed from scene time. Each tick first
 * places the hero on his fly-in curve. It then walks EVENTS in order, running each motion whose
 * start lies before the next event's time, and calls Scene's tick last. Events create and delete
 * the ships that the motions move, so the hero and companion pointers are checked for null before
 * use and cleared before deletion.
 */
#include "game/scenes/CutsceneIntro2.h"

#include "engine/core/RuntimeClass.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/InterpolatedValue.h"
#include "engine/present/SoundChannel.h"
#include "engine/present/VectorEasing.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/Starfield.h"
#include "game/scenes/HenSoloShip.h"
#include "game/scenes/HeroShip.h"
#include "game/scenes/SceneAngles.h"
#include "game/scenes/SceneResource.h"
#include "game/scenes/SceneTexts.h"
#include "game/scenes/props/PortalProp.h"
#include "game/scenes/props/SpaceBurgerProp.h"
#include "game/scenes/props/Sun.h"

#include <algorithm>
#include <cmath>
#include <iterator>

OVX_DEFINE_CLASS_ID(CutsceneIntro2, Scene, 0xf9acfbf8u)

namespace {

using namespace sceneangle;

constexpr int SINE_IN = 4;     // InterpolatedValue's curves
constexpr int SINE_IN_OUT = 5;
constexpr int CAMERA_LINEAR = 1; // camera moves number the curves one higher
constexpr int CAMERA_SINE_IN = 5;
constexpr int CAMERA_SINE_IN_OUT = 6;

// The hero drifts in while 0 < time < 45 s, easing out towards (725, -50)
// as if he would arrive at 45.1 s; he stops a fraction of a unit short.
constexpr double FLY_IN_END = 45.0;
// Worked example: at 22.6 s, c = (22.6 - 0.1) / 45 = 0.5 and sin(π/4) ≈ 0.707, so the hero is at
// 0.707·REST_X; at 0.1 s he is at x 0.
constexpr float FLY_IN_START = 0.1f;
constexpr float FLY_IN_TIME = 45.0f;
constexpr float REST_X = static_cast<float>(2 * LOGICAL_HALF_WIDTH - 75);
constexpr float REST_Y = -50.0f;
constexpr double HERO_SLOWS = 40.0; // only tested inside the fly-in

// The portal stands at 4.5 screen halves; the companion comes out of it.
const float PORTAL_X = halfWidths(4.5);
const float COMPANION_OUT_X = halfWidths(3.5);
const float COMPANION_TALK_X = halfWidths(2.75);
// The companion's spin-out heading runs from -TWENTY_PI at u = 0 to 21π - 20π = π at u = 1, which
// is ten and a half turns. It ends facing π, and motion 2 later turns it back to 0.
constexpr float TWENTY_ONE_PI = 65.97344970703125f;
constexpr float TWENTY_PI = 62.83185577392578f;
constexpr uint32_t PORTAL_COLOUR = 0xff8000ffu;
constexpr float PORTAL_SIZE = 2.0f;
constexpr float HUM_PITCH = 0.5f;
constexpr double HUM_FADE_IN = 3.0;  // seconds
constexpr double HUM_FADE_OUT = 1.0; // seconds

enum Kind {
    CAMERA,
    CAPTION,
    HERO_SAYS,
    COMPANION_SAYS,
    BEEP,
    PORTAL_OPENS,
    COMPANION_ARRIVES,
    COMPANION_SLOWS,
    COMPANION_HOVERS,
    BOTH_LEAVE,
    COMPANION_GONE,
    HERO_GONE,
    FADE_OUT,
    CLOSE,
};

// One row of EVENTS. Which fields a kind reads is fixed by runEvent: CAMERA reads value, seconds
// and easing; CAPTION and the two SAYS kinds read text and seconds; BEEP reads only value; the
// other kinds read none.
struct TimelineEvent {
    double at; // seconds
    Kind kind;
    int text = 0;         // the line's id
    double seconds = 0.0; // how long the line shows; a camera move's duration
    float value = 0.0f;   // a beep's volume; a camera move's x
    int easing = 0;       // a camera move's curve
};

using namespace scenetext;

// In firing order; several events at one time fire in table order.
const TimelineEvent EVENTS[] = {
    {0.1, CAMERA, 0, 45.0, halfWidths(2), CAMERA_LINEAR},
    {1.1, CAPTION, CUTSCENEINTRO2X1, 3.0},
    {5.1, CAPTION, CUTSCENEINTRO2X2, 4.0},
    {10.1, CAPTION, CUTSCENEINTRO2X3, 4.0},
    {21.1, CAPTION, CUTSCENEINTRO2X4, 4.0},
    {29.0, CAPTION, CUTSCENEINTRO2X5, 3.0},
    {37.0, CAPTION, CUTSCENEINTRO2X6, 5.0},
    {45.0, HERO_SAYS, CUTSCENEINTRO2X7, 4.0},
    {49.0, HERO_SAYS, CUTSCENEINTRO2X8, 3.0},
    {52.0, HERO_SAYS, CUTSCENEINTRO2X9, 3.0},
    {55.0, HERO_SAYS, CUTSCENEINTRO2X10, 2.0},
    {55.0, CAMERA, 0, 10.0, halfWidths(4), CAMERA_SINE_IN_OUT},
    {57.0, HERO_SAYS, CUTSCENEINTRO2X11, 1.75},
    {58.75, HERO_SAYS, CUTSCENEINTRO2X12, 1.5},
    {58.75, CAPTION, CUTSCENEINTRO2X13, 5.0},
    {60.25, HERO_SAYS, CUTSCENEINTRO2X14, 1.25},
    // The order goes on without bubbles, ever quieter.
    {61.5, BEEP, 0, 0.0, 1.0f},
    {62.5, BEEP, 0, 0.0, 0.75f},
    {63.5, BEEP, 0, 0.0, 0.5f},
    {64.5, BEEP, 0, 0.0, 0.25f},
    {65.5, BEEP, 0, 0.0, 0.125f},
    {66.5, BEEP, 0, 0.0, 0.0625f},
    {67.5, PORTAL_OPENS},
    {70.5, COMPANION_ARRIVES},
    {75.5, COMPANION_SLOWS},
    {80.5, COMPANION_HOVERS},
    {80.5, COMPANION_SAYS, CUTSCENEINTRO2X15, 1.0},
    {82.5, HERO_SAYS, CUTSCENEINTRO2X16, 1.0},
    {84.5, HERO_SAYS, CUTSCENEINTRO2X17, 1.0},
    {86.5, COMPANION_SAYS, CUTSCENEINTRO2X18, 3.0},
    {90.5, COMPANION_SAYS, CUTSCENEINTRO2X19, 3.0},
    {94.5, COMPANION_SAYS, CUTSCENEINTRO2X20, 3.0},
    {98.5, COMPANION_SAYS, CUTSCENEINTRO2X21, 3.0},
    {102.5, COMPANION_SAYS, CUTSCENEINTRO2X22, 3.0},
    {106.5, COMPANION_SAYS, CUTSCENEINTRO2X23, 3.0},
    {110.5, HERO_SAYS, CUTSCENEINTRO2X24, 3.0},
    {114.5, HERO_SAYS, CUTSCENEINTRO2X25, 4.0},
    {119.5, HERO_SAYS, CUTSCENEINTRO2X26, 3.0},
    {123.5, HERO_SAYS, CUTSCENEINTRO2X27, 3.0},
    {127.5, COMPANION_SAYS, CUTSCENEINTRO2X28, 1.0},
    {129.5, HERO_SAYS, CUTSCENEINTRO2X29, 3.0},
    {133.5, COMPANION_SAYS, CUTSCENEINTRO2X30, 3.0},
    {137.5, HERO_SAYS, CUTSCENEINTRO2X31, 3.0},
    {141.5, HERO_SAYS, CUTSCENEINTRO2X32, 3.0},
    {145.5, HERO_SAYS, CUTSCENEINTRO2X33, 3.0},
    {150.5, BOTH_LEAVE},
    {159.5, COMPANION_GONE},
    {161.5, HERO_GONE},
    {163.5, FADE_OUT},
    {CutsceneIntro2::DURATION, CLOSE},
};

// The continuous motions by start time (each from its start to its end,
// while its ship exists); a motion runs right after the events that share
// its start time.
struct Motion {
    double from, to; // seconds
};
// runMotion's switch is keyed by the row index, so reordering or inserting rows changes which code
// runs in which window. Each window is half-open: from is included, to is not.
const Motion MOTIONS[] = {
    {70.5, 75.5},   // the companion spins out of the portal
    {75.5, 80.5},   // and glides to where it talks
    {149.5, 150.5}, // it turns to face the portal
    {150.5, 157.5}, // and flies back to it
    {152.5, 159.5}, // the hero follows
    {157.5, 159.5}, // the companion shrinks into the portal, turning
    {159.5, 161.5}, // and the hero after it
};

// Sets all three axes to s; the motions pass eased fractions, so ships grow from zero or shrink to
// it.
void setUniformScale(Renderable* r, float s)
{
    r->scale = Vector3(s, s, s);
}

// 1 - (1 - x)^2: quadratic ease-out.
float easeOut(float x)
{
    return 1.0f - (1.0f - x) * (1.0f - x);
}

} // namespace

// Children are appended in this order: starfield, sun, hero, Earth, outlet. The portal is inserted
// later, just before the hero.
CutsceneIntro2::CutsceneIntro2()
{
    backgroundLayer->addChild(new Starfield(false));
    backgroundLayer->addChild(new Sun(Vector3(0.0f, 0.0f, 0.0f), 0xffffffffu, L"godcorona2:0", 2.0f, 0x80ff8000u, 1.5f));

    // Left at the origin facing +x: the first tick's fly-in places him.
    auto* hero = new HeroShip();
    hero->thrust.rate = 0.5f;
    backgroundLayer->addChild(hero);
    // firstSpeaker is what the fly-in, sayFirst and motions 4 and 6 act on. It stays set until
    // HERO_GONE deletes the ship.
    firstSpeaker = hero;

    // The Earth's centre sits just below the lower screen edge as the camera
    // sees it at depth -100, whatever the camera's own depth.
    const float depth = sceneCamera()->position.z;
    // Worked example: with the camera at z 500, ratio = (500 + 100) / 500 = 1.2, so the Earth is
    // placed 1.2 half-heights below the axis, less a further 4 units.
    const float ratio = (depth - (-100.0f)) / depth;
    auto* earth = new Renderable();
    earth->setQuad(findSceneSkin(L"earth:0"));
    earth->position = Vector3(0.0f, -halfHeights(1) * ratio - 4.0f, -100.0f);
    earth->update();
    backgroundLayer->addChild(earth);

    auto* outlet = new SpaceBurgerProp();
    outlet->position = Vector3(static_cast<float>(LOGICAL_HALF_WIDTH * 2.25), 0.0f, 0.0f);
    outlet->update();
    backgroundLayer->addChild(outlet);

    // Starts two half-widths left of the origin at the camera's own depth. The first event, at 0.1
    // s, pans linearly to two half-widths right over 45 s, matching the span of the fly-in.
    jumpCamera(halfWidths(-2), 0.0f, sceneCamera()->position.z);
}

CutsceneIntro2::~CutsceneIntro2()
{
    // Stops the hum even if HERO_GONE never fired, for instance when the scene ends early.
    portalHum.stop(SoundEmitter::REPLACE_FADE);
}

void CutsceneIntro2::tickContents(double time_, double dt_)
{
    // The window is open at both ends, so a tick at exactly 0 or 45 s leaves the hero where he
    // was. REST_Y is fixed, so only x follows the sine ease-out.
    if (time_ > 0.0 && time_ < FLY_IN_END && firstSpeaker) {
        const float c = std::clamp((static_cast<float>(time_) - FLY_IN_START) / FLY_IN_TIME, 0.0f, 1.0f);
        const float s = std::sin(InterpolatedValue::HALF_PI * c);
        firstSpeaker->position = Vector3(REST_X * s, REST_Y, 0.0f);
        firstSpeaker->update();
        // Because this check is nested here, the 40 s thrust change fires only while the hero
        // exists and the tick lies inside the fly-in.
        if (firesAt(HERO_SLOWS, time_, dt_))
            firstSpeaker->thrust.setTarget(SLOW_THRUST);
    }
    // Worked example: on the tick that crosses 70.5 s, COMPANION_ARRIVES runs first, because
    // motion 0's start of 70.5 is not before 70.5. Motion 0 runs just before event 75.5 is
    // checked, so the new companion is posed in the same tick it is made.
    size_t motion = 0;
    for (size_t i = 0; i < std::size(EVENTS); ++i) {
        while (motion < std::size(MOTIONS) && MOTIONS[motion].from < EVENTS[i].at)
            runMotion(static_cast<int>(motion++), time_);
        runEvent(static_cast<int>(i), time_, dt_);
    }
    // Runs any motions whose start is not before the last event's time.
    while (motion < std::size(MOTIONS))
        runMotion(static_cast<int>(motion++), time_);
    // Scene's own tick comes after all events and motions, so it sees this tick's poses and
    // requests.
    Scene::tickContents(time_, dt_);
}

void CutsceneIntro2::runEvent(int index, double time_, double dt_)
{
    const TimelineEvent& e = EVENTS[index];
    // An event acts only on the tick firesAt picks for its time; events sharing a time fire in
    // table order within that tick.
    if (!firesAt(e.at, time_, dt_))
        return;
    switch (e.kind) {
    case CAMERA: moveCamera(e.value, 0.0f, e.easing, e.seconds); break;
    case CAPTION: showCaption(text(e.text), e.seconds); break;
    case HERO_SAYS: sayFirst(true, text(e.text), e.seconds); break;
    case COMPANION_SAYS: saySecond(false, text(e.text), e.seconds); break;
    case BEEP: playSound(findSceneSound(L"speechBeep"), e.value); break;
    case PORTAL_OPENS:
        portal = new PortalProp(Vector3(PORTAL_X, 0.0f, 0.0f), PORTAL_COLOUR, false, PORTAL_SIZE);
        // Behind the hero, who flies into it later.
        backgroundLayer->insertChildBefore(portal, firstSpeaker);
        playSoundAt(findSceneSound(L"portalAppear"), Vector3(halfWidths(0.5), 0.0f, 0.0f), 0.0f,
                    0.0f);
        // The hum plays at volume 1 and fades in over 3 s. It is kept in portalHum so that later
        // events can reshape its channel and stop it.
        portalHum.play(findSceneSound(L"plasmaMiss"), Vector3(), HUM_PITCH, 1.0f, HUM_FADE_IN);
        break;
    case COMPANION_ARRIVES: {
        auto* companion = new HenSoloShip();
        // The companion's thrust starts at 0.25 with rate 2; later events set targets of 0.5
        // (slow), 0.25 (hover) and 0.5 again (leave).
        companion->thrust.rate = 2.0f;
        companion->thrust.setValue(0.25f);
        backgroundLayer->addChild(companion);
        secondSpeaker = companion;
        break;
    }
    case COMPANION_SLOWS:
        if (secondSpeaker)
            secondSpeaker->thrust.setTarget(0.5f);
        // Pans from 4 to 2.25 half-widths over 5 s, the same span as motion 1 glides the companion
        // from 3.5 to 2.75.
        moveCamera(halfWidths(2.25), 0.0f, CAMERA_SINE_IN_OUT, 5.0);
        // The channel is checked because the hum may not have started. It is turned down to 0.1
        // over 5 s while the camera moves away from the portal at 4.5 half-widths.
        if (portalHum.channel) {
            portalHum.channel->setPan(1.0f, 2.0f);
            portalHum.channel->setVolume(0.1f, 5.0f);
        }
        break;
    case COMPANION_HOVERS:
        if (secondSpeaker)
            secondSpeaker->thrust.setTarget(0.25f);
        break;
    case BOTH_LEAVE:
        if (secondSpeaker)
            secondSpeaker->thrust.setTarget(0.5f);
        // Centres on the portal over 5 s while motion 3 flies the companion back; the hum returns
        // to full volume over 10 s.
        moveCamera(PORTAL_X, 0.0f, CAMERA_SINE_IN_OUT, 5.0);
        if (portalHum.channel) {
            portalHum.channel->setPan(0.0f, 10.0f);
            portalHum.channel->setVolume(1.0f, 10.0f);
        }
        // Full thrust is set here, two seconds before motion 4 starts moving the hero at 152.5 s.
        if (firstSpeaker)
            firstSpeaker->thrust.setTarget(1.0f);
        break;
    case COMPANION_GONE:
        if (firstSpeaker)
            firstSpeaker->thrust.setTarget(0.25f);
        // The pointer is cleared before the delete, so nothing that runs later sees the freed
        // ship. Motion 5's window has already ended at 159.5 s.
        if (CutsceneShip* companion = secondSpeaker) {
            secondSpeaker = nullptr;
            delete companion; // leaves the layer
        }
        break;
    case HERO_GONE:
        // The same order applies to the hero; motion 6 ends at 161.5 s, the time of this event.
        if (CutsceneShip* hero = firstSpeaker) {
            firstSpeaker = nullptr;
            delete hero;
        }
        // The state changes only if the portal is not already closing, so a second trigger does
        // not restart the close.
        if (portal && portal->state != PortalProp::CLOSING)
            portal->local_setState(PortalProp::CLOSING, 0.0);
        playSoundAt(findSceneSound(L"portalDisappear"), Vector3(), 0.0f, 0.0f);
        portalHum.stop(HUM_FADE_OUT);
        break;
    case FADE_OUT: fadeScreen(1.0f); break;
    // The scene finishes at DURATION, two seconds after the fade starts.
    case CLOSE: bFinished = 1; break;
    }
}

void CutsceneIntro2::runMotion(int index, double time_)
{
    const Motion& m = MOTIONS[index];
    // At exactly to the motion no longer runs, so a ship keeps the pose from the last tick inside
    // the window, which falls short of u = 1.
    if (!(m.from <= time_ && time_ < m.to))
        return;
    const float t = static_cast<float>(time_);
    // u runs from 0 to 1 across the window; for example, motion 1 at 78 s gives (78 - 75.5) / 5 =
    // 0.5.
    const float u = (t - static_cast<float>(m.from)) / static_cast<float>(m.to - m.from);
    const float c = std::clamp(u, 0.0f, 1.0f);
    CutsceneShip* hero = firstSpeaker;
    CutsceneShip* companion = secondSpeaker;
    switch (index) {
    case 0:
        if (!companion)
            return;
        // Worked example at u = 0.5: easeOut gives 0.75, so x = 4.5 - 0.75 = 3.75 half-widths, the
        // scale is 0.75 and the heading is 0.75·21π - 20π = -4.25π.
        companion->position = Vector3(PORTAL_X + (COMPANION_OUT_X - PORTAL_X) * easeOut(c), 0.0f, 0.0f);
        setUniformScale(companion, easeOut(u));
        companion->heading = easeOut(u) * TWENTY_ONE_PI - TWENTY_PI;
        companion->update();
        break;
    case 1:
        if (!companion)
            return;
        companion->position = Vector3(
            InterpolatedValue::interpolate(SINE_IN_OUT, COMPANION_OUT_X, COMPANION_TALK_X, c), 0.0f, 0.0f);
        companion->update();
        break;
    case 2:
        if (!companion)
            return;
        // The window lasts 1 s, so the seconds since from equal the 0..1 fraction.
        companion->heading = InterpolatedValue::interpolate(SINE_IN_OUT, PI, 0.0f, t - static_cast<float>(m.from));
        companion->update();
        break;
    case 3:
        if (!companion)
            return;
        companion->position =
            Vector3(InterpolatedValue::interpolate(SINE_IN, COMPANION_TALK_X, PORTAL_X, c), 0.0f, 0.0f);
        companion->update();
        break;
    case 4:
        if (!hero)
            return;
        // Over a 7 s window the hero moves from his rest point to the portal's centre. The curve
        // number is given in camera numbering, which interpolateVector takes.
        hero->position = interpolateVector(Vector3(REST_X, REST_Y, 0.0f), Vector3(PORTAL_X, 0.0f, 0.0f),
                                           (t - static_cast<float>(m.from)) / 7.0f, CAMERA_SINE_IN);
        hero->update();
        break;
    case 5:
    case 6: {
        CutsceneShip* ship = index == 5 ? companion : hero;
        if (!ship)
            return;
        // Both windows last 2 s, so v runs from 0 to 1. At v = 0.5 the scale is 0.25 and the
        // heading is 0.75·4π = 3π; at v = 1 the ship has made two full turns and shrunk to zero.
        const float v = (t - static_cast<float>(m.from)) * 0.5f;
        setUniformScale(ship, (1.0f - v) * (1.0f - v));
        ship->heading = easeOut(v) * FOUR_PI;
        ship->update();
        break;
    }
    default: break;
    }
}
