/*
 * Runs the burger-headquarters cutscene from the scene clock. PortalArrivalScene's tickArrival
 * handles the hero's portal arrival, runSceneLines plays the timed speech, firesAt triggers
 * one-off events and SceneWindow objects drive eased motion between two times. The constructor
 * builds the background: a starfield, a sun, an empty bubble group and the burger field, with the
 * camera over the portal. The droid exists only from 107.1 s on, so every step that touches it
 * checks it first. The bubbles live in bubbleGroup and are retired by driftBubbles.
 */
#include "game/scenes/CutsceneBurgerHQ.h"

#include "engine/core/RuntimeClass.h"
#include "engine/present/BlenderCamera.h"
#include "engine/present/InterpolatedValue.h"
#include "engine/present/VectorEasing.h"
#include "game/objects/LogicalScreen.h"
#include "game/objects/ObjectSounds.h"
#include "game/objects/effects/Starfield.h"
#include "game/scenes/SceneAngles.h"
#include "game/scenes/SceneEvent.h"
#include "game/scenes/SceneMotion.h"
#include "game/scenes/SceneResource.h"
#include "game/scenes/SceneTexts.h"
#include "game/scenes/props/DroidEngineProp.h"
#include "game/scenes/props/FoodBubbleProp.h"
#include "game/scenes/props/SpaceBurgerProp.h"
#include "game/scenes/props/Sun.h"

#include <array>
#include <cmath>
#include <cstdint>

OVX_DEFINE_CLASS_ID(CutsceneBurgerHQ, Scene, 0xb870f05au)

namespace {

using namespace sceneangle;

// Event and window times, scene seconds.
constexpr double BURGERS_LOOK = 16.1;
constexpr double LOOK_BACK = 20.1;
constexpr double DROID_ARRIVES = 107.1;
constexpr double GLIDE_START = 110.1;
// Glide, rise and leave windows follow each other without overlap: 110.1–115.1, 115.1–118.1 and
// 125.1–130.1.
constexpr double GLIDE_END = 115.1;
constexpr double BUBBLES = 112.1;
// Drifting still runs when the scene closes at 133.1, so bubbles keep moving until the end.
constexpr double DRIFT_END = 142.1; // outlasts the scene
// The droid opens in the same instant that its glide ends.
constexpr double DROID_OPENS = 115.1;
constexpr double RISE_END = 118.1;
constexpr double CENTRE_LOOK = 120.1;
constexpr double DROID_CLOSES = 125.1;
constexpr double LEAVE_END = 130.1;
constexpr double FADE_OUT = 131.1;
constexpr double CLOSE = 133.1;

// Who says what when: the hero's lines (bubble to the left) and captions.
constexpr SceneLines LINES{scenetext::CUTSCENEBURGERHQ1, true};
// runSceneLines reads this table on every tick; `first` entries are the hero's lines and `caption`
// entries are captions.
constexpr std::array SPEECH{
    LINES.first(8.1, 1, 3.0),     LINES.first(12.1, 2, 3.0),     LINES.first(23.1, 3, 3.0),
    LINES.caption(27.1, 4, 4.0),  LINES.caption(32.1, 5, 4.0),   LINES.caption(37.1, 6, 4.0),
    LINES.first(42.1, 7, 3.0),    LINES.first(46.1, 8, 4.0),     LINES.first(51.1, 9, 4.0),
    LINES.first(56.1, 10, 4.0),   LINES.first(61.1, 11, 2.0),    LINES.caption(64.1, 12, 2.0),
    LINES.caption(67.1, 13, 4.0), LINES.caption(73.1, 14, 4.0),  LINES.first(78.1, 15, 2.0),
    LINES.caption(81.1, 16, 4.0), LINES.caption(86.1, 17, 4.0),  LINES.caption(91.1, 18, 4.0),
    LINES.caption(96.1, 19, 4.0), LINES.caption(103.1, 20, 3.0), LINES.caption(127.1, 21, 3.0),
};

// The storage field, drawn in this order.
struct Burger {
    // The constructor converts these into units with halfWidths and halfHeights.
    double x, y; // multiples of the half screen
    float scale;
    float roll; // radians about the view axis
    uint32_t colour;
};
// For example, the second burger sits 2 half widths right of the first, 0.5 half heights off on y
// and rolled by -pi/32.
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
constexpr int CAMERA_EASING = 6;          // sine in-out
constexpr double CAMERA_MOVE = 3.0;       // seconds
constexpr float BUBBLE_SPACING = 50.0f;   // units
constexpr double BUBBLE_DRIFT = 150.0;    // units per second, to the left
constexpr float POP_PITCH_HIGH = 0.5f;    // pitch 1 to 1.5
constexpr float DROID_Y = -50.0f;
constexpr float DROID_RISE = 100.0f;      // units
constexpr float GLIDE_LENGTH = 5.0f;      // seconds
constexpr float RISE_LENGTH = 3.0f;       // seconds
// Computed in float as 130.1 − 125.1, which is about 5 s.
constexpr float LEAVE_LENGTH = static_cast<float>(LEAVE_END) - static_cast<float>(DROID_CLOSES);
constexpr int LEAVE_EASING = 2;           // quadratic in, as interpolateVector numbers it

// The portal lies 3 half widths left of the origin, and the camera starts over it.
const Vector3 PORTAL_AT(halfWidths(-3), 0.0f, 0.0f);
// Bubble k starts 50 k units right of this x.
const float DROID_AWAY_X = halfWidths(1.6); // the bubbles start here too
const float DROID_STOP_X = halfWidths(0.5);

constexpr SceneWindow DROID_GLIDES{GLIDE_START, GLIDE_END, GLIDE_LENGTH};
constexpr SceneWindow BUBBLES_DRIFT{BUBBLES, DRIFT_END};
constexpr SceneWindow DROID_RISES{DROID_OPENS, RISE_END, RISE_LENGTH};
constexpr SceneWindow DROID_LEAVES{DROID_CLOSES, LEAVE_END, LEAVE_LENGTH};

} // namespace

CutsceneBurgerHQ::CutsceneBurgerHQ()
    : PortalArrivalScene({PORTAL_AT, PORTAL_COLOUR, Vector3(halfWidths(-0.5), -50.0f, 0.0f),
                          PortalFlight::SpinOut::LINEAR, halfWidths(-0.25)})
{
    auto* stars = new Starfield(false);
    stars->setStyle(CYAN_STARS);
    backgroundLayer->addChild(stars);
    backgroundLayer->addChild(new Sun(Vector3(halfWidths(-5), 0.0f, 0.0f), 0xffffffffu,
                                      L"godcorona1:0", GLOW_SCALE, GLOW_COLOUR, SUN_SCALE));
    // The bubble group is linked before the burgers; the droid is later inserted just before this
    // group.
    bubbleGroup = new OvxBase();
    backgroundLayer->addChild(bubbleGroup);
    for (const Burger& b : BURGERS) {
        auto* burger = new SpaceBurgerProp();
        burger->position = Vector3(halfWidths(b.x), halfHeights(b.y), 0.0f);
        burger->rotation.z = b.roll;
        burger->color = b.colour;
        burger->setScaleUniform(b.scale);
        backgroundLayer->addChild(burger);
    }
    // Over the place where the portal will open.
    jumpCamera(PORTAL_AT.x, PORTAL_AT.y, sceneCamera()->position.z);
}

// Example: each bubble starts 50 units right of the one before it and moves 150 units a second, so
// the pops come 1/3 s apart. The 32nd bubble pops 31 × 50 / 150 ≈ 10.3 s after the first.
void CutsceneBurgerHQ::driftBubbles(double dt_)
{
    for (BasicLink* c = bubbleGroup->firstChild; c; c = c->next) {
        // A popped bubble stays in the group but is skipped, so it moves and pops only once.
        if (c->bDead)
            continue;
        auto* bubble = static_cast<FoodBubbleProp*>(c);
        bubble->home.x = static_cast<float>(bubble->home.x - BUBBLE_DRIFT * dt_);
        if (bubble->home.x < 0.0f) {
            bubble->bDead = true;
            // Every pop plays at the origin with the pitch argument 0.5.
            playSoundAt(findSceneSound(L"bubblePop"), Vector3(), 0.0f, POP_PITCH_HIGH);
        }
    }
}

void CutsceneBurgerHQ::tickContents(double time_, double dt_)
{
    // The arrival runs before the scene's own events on each tick.
    tickArrival(time_, dt_);
    runSceneLines(*this, SPEECH, time_, dt_);
    if (firesAt(BURGERS_LOOK, time_, dt_))
        moveCamera(halfWidths(2.5), 0.0f, CAMERA_EASING, CAMERA_MOVE);
    if (firesAt(LOOK_BACK, time_, dt_))
        moveCamera(halfWidths(-0.25), 0.0f, CAMERA_EASING, CAMERA_MOVE);
    // The droid waits at 4 half widths, y = 0, until the glide starts at 110.1. It then jumps to
    // the start of the glide at y = -50.
    if (firesAt(DROID_ARRIVES, time_, dt_)) {
        moveCamera(DROID_STOP_X, 0.0f, CAMERA_EASING, CAMERA_MOVE);
        droid = new DroidEngineProp();
        droid->setQuad(findSceneSkin(L"droidCutscene:0"));
        // The droid goes into the background list just ahead of the bubble group.
        backgroundLayer->insertChildBefore(droid, bubbleGroup);
        droid->home = Vector3(halfWidths(4), 0.0f, 0.0f);
    }
    if (droid && DROID_GLIDES.runsAt(time_)) {
        // e runs from 0 to 1 with an easing out, carrying the droid from DROID_AWAY_X to
        // DROID_STOP_X.
        const float e = SceneWindow::easeOut(DROID_GLIDES.progress(time_));
        droid->home = Vector3(DROID_AWAY_X + e * (DROID_STOP_X - DROID_AWAY_X), DROID_Y, 0.0f);
    }
    // The 32 bubbles appear in the middle of the glide, starting at the droid's starting x and
    // height.
    if (firesAt(BUBBLES, time_, dt_)) {
        for (int k = 0; k < NUM_BUBBLES; ++k) {
            auto* bubble = new FoodBubbleProp();
            bubble->home = Vector3(DROID_AWAY_X + BUBBLE_SPACING * static_cast<float>(k), DROID_Y, 0.0f);
            bubbleGroup->addChild(bubble);
        }
    }
    if (BUBBLES_DRIFT.runsAt(time_))
        driftBubbles(dt_);
    // The open frame and the rise both begin at 115.1.
    if (droid && firesAt(DROID_OPENS, time_, dt_))
        droid->setQuad(findSceneSkin(L"droidCutscene:1"));
    if (droid && DROID_RISES.runsAt(time_)) {
        const float s = SceneWindow::sineInOut(DROID_RISES.progress(time_));
        // The droid rises 100 units, from y = -50 to +50, with a sine ease in and out.
        droid->home = Vector3(DROID_STOP_X, DROID_Y + DROID_RISE * s, 0.0f);
    }
    if (firesAt(CENTRE_LOOK, time_, dt_))
        moveCamera(0.0f, 0.0f, CAMERA_EASING, CAMERA_MOVE);
    if (droid && firesAt(DROID_CLOSES, time_, dt_))
        droid->setQuad(findSceneSkin(L"droidCutscene:2"));
    if (droid && DROID_LEAVES.runsAt(time_)) {
        // The droid goes back to DROID_AWAY_X at its risen height; easing mode 2 starts slowly.
        const float p = DROID_LEAVES.share(time_);
        droid->home = interpolateVector(Vector3(DROID_STOP_X, DROID_Y + DROID_RISE, 0.0f),
                                        Vector3(DROID_AWAY_X, DROID_Y + DROID_RISE, 0.0f), p, LEAVE_EASING);
    }
    // The screen fades at 131.1 and the scene closes at 133.1.
    fadeOutAndClose(FADE_OUT, CLOSE, time_, dt_);
    // The base tick runs after this scene's changes for the tick.
    Scene::tickContents(time_, dt_);
}
